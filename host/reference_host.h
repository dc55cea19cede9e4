// The reference host: the host side of the form message protocol, written
// against Win32 alone. It creates the windows that the library looks for (the
// main window, the browser window, its widget window and the renderer window)
// and answers every form message in the window procedure of the window that
// the protocol sends it to. kiv-host runs pages on it; the contract tests drive
// it through the library's operations; host developers read it as an example.
//
// Every argument of a form message may come from another process, so it is
// read as an integer only: no pointer is ever followed, and the one handle the
// protocol sends (FM_TRACK_SYSTEM_MENU's wParam) is checked against the host's
// own windows. One host lives on one thread; its windows belong to it.
#ifndef KIV_HOST_REFERENCE_HOST_H_
#define KIV_HOST_REFERENCE_HOST_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kiv_host {

// The four windows of the host, by the names page scripts see in
// host.messages().
enum class Role { kMain, kBrowser, kWidget, kRenderer };
const char* RoleName(Role role);

struct Options {
  // The browser window is a top-level window of its own (it is then the form,
  // "topWindowHandle"); otherwise it is a child of the main window, the form.
  bool browser_toplevel = false;
  // The main window is registered under a class of the host's own instead of
  // "KIVCLIENT%X", so the library finds it through the browser window inside
  // it (the kiv-module setting). Needs the browser window inside the main one.
  bool kiv_module = false;
  // The form has a standard frame (caption and sizing border) instead of
  // being frameless with a sizing band of its own along its edges.
  bool framed = false;
  // The form's window rectangle when it is created, in screen coordinates.
  RECT form_rect = {100, 100, 900, 700};
};

// An area that a page declared: a rectangle at the top-left corner of the
// form's client area. width > 0 is a width in pixels; width <= 0 reaches the
// right edge less -width pixels. height > 0 is a height in pixels; height <= 0
// is no area.
struct Area {
  int width = 0;
  int height = 0;
};

// What the host keeps for its form between form messages.
struct Kept {
  int min_width = 0;  // a limit <= 0 is no limit
  int min_height = 0;
  int max_width = 0;
  int max_height = 0;
  int transparency = -1;  // 0 (clear) to 255 (opaque); -1 until set
  int popup_width = 0;    // for the popup forms the page opens
  int popup_height = 0;
  int popup_x = 0;
  int popup_y = 0;
  bool parent_form = false;
  bool system_command_flag = false;  // for the next WM_SYSCOMMAND only
  Area title_bar;
  Area non_border;
  Area system_menu_icon;
  RECT restore_rect = {};  // the last normal (not full screen) rectangle
  std::vector<UINT> greyed_commands;  // system commands the page greyed
};

// One message that a host window received, in order of arrival, with the
// answer its window procedure gave.
struct Received {
  Role window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result;
};

// The protocol's name of a message the host records ("FM_SIZE_TO",
// "WM_SYSCOMMAND"), or null for one it does not record.
const char* RecordedMessageName(UINT message);

// The name of a WM_NCHITTEST answer ("HTCAPTION"), or null.
const char* HitTestName(LRESULT answer);

class ReferenceHost {
 public:
  // Width of the sizing band along the edges of a frameless form.
  static constexpr int kSizingBand = 6;
  // How many messages the record holds between two TakeMessages at most.
  static constexpr size_t kMaxRecorded = 100000;

  explicit ReferenceHost(const Options& options);
  ~ReferenceHost();  // destroys the windows that are left
  ReferenceHost(const ReferenceHost&) = delete;
  ReferenceHost& operator=(const ReferenceHost&) = delete;

  // Registers the classes under the calling process's id and creates the four
  // windows, the form shown. False when a window could not be created, or the
  // options ask for kiv_module with browser_toplevel.
  bool Create();

  HWND main_window() const { return windows_[0]; }
  HWND browser_window() const { return windows_[1]; }
  HWND widget_window() const { return windows_[2]; }
  HWND renderer_window() const { return windows_[3]; }
  // The window that frames the page: the main window, or the top-level
  // browser window.
  HWND form() const { return options_.browser_toplevel ? browser_window() : main_window(); }
  // False once the form has been destroyed (terminated or closed).
  bool form_alive() const { return form_alive_; }

  const Kept& kept() const { return kept_; }
  const Options& options() const { return options_; }

  // The recorded messages since the previous call: every form message,
  // whichever window received it, and WM_SIZE, WM_SYSCOMMAND, WM_CANCELMODE,
  // WM_SETICON, WM_CLOSE and WM_NCHITTEST to the form.
  std::vector<Received> TakeMessages();

  // Runs every message waiting in the calling thread's queue; false once
  // WM_QUIT was taken (the form is gone).
  bool DispatchWaiting();

  // Called with each recorded message once its window procedure answered it
  // (so a message that arrives during another is told first).
  std::function<void(const Received&)> on_answered;

  // The class names the windows were registered under.
  const std::wstring& class_name(Role role) const { return class_names_[static_cast<int>(role)]; }

 public:
  struct Creation;  // the window being made (reference_host.cc)

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  bool RoleOf(HWND window, Role* role) const;
  LRESULT Handle(Role role, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The answer of a window that the protocol names for message; false when
  // the message is not one of that window's.
  bool AnswerFormMessage(Role role, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         LRESULT* answer);
  LRESULT SizeTo(int width, int height, bool keep_in_work_area);
  LRESULT MoveTo(int x, int y, bool keep_in_work_area);
  LRESULT TrackSystemMenu(WPARAM window, LPARAM point);
  LRESULT EnableSystemCommand(WPARAM command, LPARAM enable);
  LRESULT SetTransparency(WPARAM alpha);
  LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lparam);
  LRESULT HitTest(HWND window, LPARAM point);
  LRESULT MaximizedAdjustedBorderWidth() const;
  void ApplyLimits();
  int* KeptLimit(UINT message);  // the kept limit that FM_GET_x or FM_SET_x names
  void RestoreIfMinimizedOrMaximized();
  void FitChild(HWND window);
  bool IsOwnWindow(WPARAM value) const;
  void ReGreyCommands(HMENU menu) const;

  Options options_;
  HWND windows_[4] = {};
  std::wstring class_names_[4];
  bool registered_[4] = {};
  bool form_alive_ = false;
  bool destroying_ = false;  // the host's own teardown: no WM_QUIT for it
  Kept kept_;
  std::vector<Received> received_;
};

}  // namespace kiv_host

#endif  // KIV_HOST_REFERENCE_HOST_H_
