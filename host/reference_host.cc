#include "host/reference_host.h"

#include <algorithm>
#include <cstdint>

#include "form/protocol.h"
#include "kiv.h"

namespace kiv_host {
namespace {

constexpr DWORD kFramelessStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFramedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
// The library sends FM_ENABLE_SYSTEM_COMMAND to the renderer window only when
// that window has a system menu of its own; the host greys the form's.
constexpr DWORD kRendererStyle = kChildStyle | WS_SYSMENU;

// The class of the main window under kiv-module: anything but "KIVCLIENT%X".
constexpr wchar_t kModuleMainClassPrefix[] = L"KivModuleHost";
constexpr wchar_t kWidgetClass[] = L"Chrome_WidgetWin_0";
constexpr wchar_t kRendererClass[] = L"Chrome_RenderWidgetHostHWND";

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

MONITORINFO MonitorOf(const RECT& rect) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
  return info;
}

// A kept limit <= 0 is no limit; where the two disagree the minimum wins, as
// it does in Windows' own sizing.
int WithinLimits(int value, int min_limit, int max_limit) {
  if (max_limit > 0) value = std::min(value, max_limit);
  if (min_limit > 0) value = std::max(value, min_limit);
  return value;
}

// Keeps [start, start + length) inside [low, high) where it fits, else at low.
int KeptInside(int start, int length, int low, int high) {
  if (static_cast<int64_t>(start) + length > high) start = high - length;
  return std::max(start, low);
}

bool InArea(const Area& area, POINT client, const RECT& client_rect) {
  if (area.height <= 0) return false;
  int64_t width = area.width > 0 ? area.width : static_cast<int64_t>(client_rect.right) + area.width;
  return client.x >= 0 && client.y >= 0 && client.x < client_rect.right && client.y < client_rect.bottom &&
         client.x < width && client.y < area.height;
}

bool IsBorderAnswer(LRESULT answer) {
  return answer == HTBORDER || (answer >= HTLEFT && answer <= HTBOTTOMRIGHT);
}

bool IsStandardCommand(UINT command) {
  switch (command) {
    case SC_RESTORE: case SC_MOVE: case SC_SIZE: case SC_MINIMIZE: case SC_MAXIMIZE: case SC_CLOSE:
      return true;
  }
  return false;
}

// The windows a form message is sent to, as the protocol's table says.
enum Target : unsigned { kForm = 1, kBrowser = 2, kRenderer = 4 };

unsigned TargetsOf(UINT message) {
  switch (message) {
    case kiv::FM_TRACK_SYSTEM_MENU:
    case kiv::FM_ENABLE_SYSTEM_COMMAND:
    case kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH:
      return kRenderer;
    case kiv::FM_SET_TITLE_BAR_AREAS:
    case kiv::FM_SET_NON_BORDER_AREAS:
    case kiv::FM_SET_SYSTEM_MENU_ICON_AREAS:
      return kForm | kRenderer;
    case kiv::FM_SET_POPUP_SIZE:
    case kiv::FM_SET_POPUP_POSITION:
    case kiv::FM_SET_PARENT_FORM:
    case kiv::FM_GET_MIN_WIDTH:
    case kiv::FM_SET_MIN_WIDTH:
    case kiv::FM_GET_MAX_WIDTH:
    case kiv::FM_SET_MAX_WIDTH:
    case kiv::FM_GET_MIN_HEIGHT:
    case kiv::FM_SET_MIN_HEIGHT:
    case kiv::FM_GET_MAX_HEIGHT:
    case kiv::FM_SET_MAX_HEIGHT:
      return kBrowser;
    case kiv::FM_SIZE_TO:
    case kiv::FM_MOVE_TO:
    case kiv::FM_GET_POSITION:
    case kiv::FM_GET_SIZE:
    case kiv::FM_GET_TRANSPARENCY:
    case kiv::FM_SET_TRANSPARENCY:
    case kiv::FM_SYSTEM_COMMAND_FLAG:
    case kiv::FM_TERMINATE:
      return kForm;
  }
  return 0;
}

}  // namespace

const char* RoleName(Role role) {
  switch (role) {
    case Role::kMain: return "main";
    case Role::kBrowser: return "browser";
    case Role::kWidget: return "widget";
    case Role::kRenderer: return "renderer";
  }
  return "";
}

const char* RecordedMessageName(UINT message) {
  if (const char* name = kiv::FormMessageName(message)) return name;
  switch (message) {
    case WM_SIZE: return "WM_SIZE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_CANCELMODE: return "WM_CANCELMODE";
    case WM_SETICON: return "WM_SETICON";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
  }
  return nullptr;
}

const char* HitTestName(LRESULT answer) {
  switch (answer) {
    case HTTRANSPARENT: return "HTTRANSPARENT";
    case HTNOWHERE: return "HTNOWHERE";
    case HTCLIENT: return "HTCLIENT";
    case HTCAPTION: return "HTCAPTION";
    case HTSYSMENU: return "HTSYSMENU";
    case HTMINBUTTON: return "HTMINBUTTON";
    case HTMAXBUTTON: return "HTMAXBUTTON";
    case HTLEFT: return "HTLEFT";
    case HTRIGHT: return "HTRIGHT";
    case HTTOP: return "HTTOP";
    case HTTOPLEFT: return "HTTOPLEFT";
    case HTTOPRIGHT: return "HTTOPRIGHT";
    case HTBOTTOM: return "HTBOTTOM";
    case HTBOTTOMLEFT: return "HTBOTTOMLEFT";
    case HTBOTTOMRIGHT: return "HTBOTTOMRIGHT";
    case HTBORDER: return "HTBORDER";
    case HTCLOSE: return "HTCLOSE";
  }
  return nullptr;
}

// The window being made on this thread: its host and role. The window
// procedure takes it at WM_NCCREATE from here, not from the message's
// CREATESTRUCTW, whose lpCreateParams another process could forge.
struct ReferenceHost::Creation {
  ReferenceHost* host;
  Role role;
};

namespace {
thread_local const ReferenceHost::Creation* creating = nullptr;
}  // namespace

ReferenceHost::ReferenceHost(const Options& options) : options_(options) {}

ReferenceHost::~ReferenceHost() {
  destroying_ = true;
  // Children go with their parent; the top-level ones are destroyed here.
  for (HWND window : {form(), main_window()}) {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  }
  for (int i = 0; i < 4; ++i) {
    if (registered_[i]) UnregisterClassW(class_names_[i].c_str(), nullptr);
  }
}

bool ReferenceHost::Create() {
  if (options_.kiv_module && options_.browser_toplevel) return false;  // the library could not find it
  const int pid = static_cast<int>(GetCurrentProcessId());
  if (options_.kiv_module) {
    wchar_t name[32];
    wsprintfW(name, L"%s%X", kModuleMainClassPrefix, pid);
    class_names_[0] = name;
  } else {
    class_names_[0] = kiv::GetMainWindowClassName(pid);
  }
  class_names_[1] = kiv::GetBrowserWindowClassName(pid);
  class_names_[2] = kWidgetClass;
  class_names_[3] = kRendererClass;
  for (int i = 0; i < 4; ++i) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &ReferenceHost::WindowProcedure;
    window_class.lpszClassName = class_names_[i].c_str();
    // A class left registered by an earlier host of this process serves too.
    registered_[i] = RegisterClassExW(&window_class) != 0;
  }

  const DWORD form_style = options_.framed ? kFramedStyle : kFramelessStyle;
  const RECT& r = options_.form_rect;
  auto make = [this](Role role, DWORD style, const wchar_t* title, const RECT& rect, HWND parent) {
    Creation creation = {this, role};
    creating = &creation;
    HWND window = CreateWindowExW(0, class_names_[static_cast<int>(role)].c_str(), title, style, rect.left,
                                  rect.top, Width(rect), Height(rect), parent, nullptr, nullptr, nullptr);
    creating = nullptr;
    return window;
  };
  if (options_.browser_toplevel) {
    // The main window stays hidden; the browser window is the form.
    if (!make(Role::kMain, kFramedStyle, L"kiv-host", r, nullptr)) return false;
    if (!make(Role::kBrowser, form_style, L"kiv-host page", r, nullptr)) return false;
  } else {
    if (!make(Role::kMain, form_style, L"kiv-host", r, nullptr)) return false;
    RECT client = {};
    GetClientRect(main_window(), &client);
    if (!make(Role::kBrowser, kChildStyle, L"", client, main_window())) return false;
  }
  RECT browser_client = {};
  GetClientRect(browser_window(), &browser_client);
  if (!make(Role::kWidget, kChildStyle, L"", browser_client, browser_window())) return false;
  if (!make(Role::kRenderer, kRendererStyle, L"", browser_client, widget_window())) return false;

  form_alive_ = true;
  GetWindowRect(form(), &kept_.restore_rect);
  ShowWindow(form(), SW_SHOWNORMAL);
  UpdateWindow(form());
  received_.clear();  // the record starts with the host ready
  return true;
}

std::vector<Received> ReferenceHost::TakeMessages() {
  std::vector<Received> out;
  out.swap(received_);
  return out;
}

bool ReferenceHost::DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return form_alive_;
}

bool ReferenceHost::RoleOf(HWND window, Role* role) const {
  for (int i = 0; i < 4; ++i) {
    if (windows_[i] == window) {
      *role = static_cast<Role>(i);
      return true;
    }
  }
  return false;
}

bool ReferenceHost::IsOwnWindow(WPARAM value) const {
  for (HWND window : windows_) {
    if (window != nullptr && reinterpret_cast<WPARAM>(window) == value) return true;
  }
  return false;
}

LRESULT CALLBACK ReferenceHost::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Nothing may leave a window procedure: an exception that reached the
  // system's dispatcher would end the process.
  try {
    auto* host = reinterpret_cast<ReferenceHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE && host == nullptr && creating != nullptr) {
      host = creating->host;
      host->windows_[static_cast<int>(creating->role)] = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    Role role;
    if (host == nullptr || !host->RoleOf(window, &role)) {
      return DefWindowProcW(window, message, wparam, lparam);  // before WM_NCCREATE
    }
    const char* name = RecordedMessageName(message);
    bool record = name != nullptr && (kiv::FormMessageName(message) != nullptr || window == host->form());
    size_t index = host->received_.size();
    // Other processes may send without end; the record stops growing at a
    // bound rather than without one.
    record = record && index < kMaxRecorded;
    if (record) host->received_.push_back({role, message, wparam, lparam, 0});
    LRESULT result = host->Handle(role, window, message, wparam, lparam);
    if (record && index < host->received_.size()) {
      host->received_[index].result = result;
      if (host->on_answered) host->on_answered(host->received_[index]);
    }
    return result;
  } catch (...) {
    return 0;
  }
}

LRESULT ReferenceHost::Handle(Role role, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT answer = 0;
  if (AnswerFormMessage(role, window, message, wparam, lparam, &answer)) return answer;
  const bool is_form = window == form();
  switch (message) {
    case WM_SIZE:
      FitChild(window);
      // SetState posts WM_SIZE with lParam 0 after a change of state. Coming
      // back to normal, the form gets the rectangle it had before it covered
      // its monitor; DefWindowProcW would not know that rectangle.
      if (is_form && wparam == SIZE_RESTORED && lparam == 0) {
        RECT now = {};
        GetWindowRect(window, &now);
        const RECT& kept = kept_.restore_rect;
        if (!IsIconic(window) && !IsZoomed(window) && !SameRect(now, kept) && Width(kept) > 0) {
          SetWindowPos(window, nullptr, kept.left, kept.top, Width(kept), Height(kept),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (is_form) {
        // Keep the normal rectangle; one that covers the monitor is full
        // screen, as the library's GetState reads it, and is not kept.
        RECT now = {};
        GetWindowRect(window, &now);
        if (!IsIconic(window) && !IsZoomed(window) && !SameRect(now, MonitorOf(now).rcMonitor)) {
          kept_.restore_rect = now;
        }
      }
      break;
    case WM_GETMINMAXINFO:
      if (is_form) {
        // The system's own structure, in this process: sent by Windows while
        // it sizes the form, never a pointer from a form message.
        LRESULT result = DefWindowProcW(window, message, wparam, lparam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        if (info != nullptr) {
          if (kept_.min_width > 0) info->ptMinTrackSize.x = kept_.min_width;
          if (kept_.min_height > 0) info->ptMinTrackSize.y = kept_.min_height;
          if (kept_.max_width > 0) info->ptMaxTrackSize.x = std::max(kept_.max_width, kept_.min_width);
          if (kept_.max_height > 0) info->ptMaxTrackSize.y = std::max(kept_.max_height, kept_.min_height);
        }
        return result;
      }
      break;
    case WM_NCHITTEST:
      return HitTest(window, lparam);
    case WM_SYSCOMMAND:
      if (is_form) return SystemCommand(window, wparam, lparam);
      break;
    case WM_INITMENUPOPUP:
      if (is_form && HIWORD(lparam)) {
        // The system sets the standard items' states from the window's state
        // as the system menu opens; the page's greying is put back on top.
        LRESULT result = DefWindowProcW(window, message, wparam, lparam);
        ReGreyCommands(GetSystemMenu(window, FALSE));
        return result;
      }
      break;
    case WM_DESTROY:
      if (is_form) {
        form_alive_ = false;
        if (!destroying_) PostQuitMessage(0);
      }
      break;
    case WM_NCDESTROY: {
      LRESULT result = DefWindowProcW(window, message, wparam, lparam);
      windows_[static_cast<int>(role)] = nullptr;
      return result;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool ReferenceHost::AnswerFormMessage(Role role, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      LRESULT* answer) {
  unsigned targets = TargetsOf(message);
  bool ours = ((targets & kForm) && window == form()) || ((targets & kBrowser) && role == Role::kBrowser) ||
              ((targets & kRenderer) && role == Role::kRenderer);
  if (!ours) return false;  // not the window the protocol names: DefWindowProcW answers 0
  *answer = 0;
  kiv::Pair pair = kiv::ReadPair(lparam);
  switch (message) {
    case kiv::FM_TRACK_SYSTEM_MENU:
      *answer = TrackSystemMenu(wparam, lparam);
      break;
    case kiv::FM_ENABLE_SYSTEM_COMMAND:
      *answer = EnableSystemCommand(wparam, lparam);
      break;
    case kiv::FM_SIZE_TO:
      *answer = SizeTo(pair.first, pair.second, wparam != 0);
      break;
    case kiv::FM_MOVE_TO:
      *answer = MoveTo(pair.first, pair.second, wparam != 0);
      break;
    case kiv::FM_SET_TITLE_BAR_AREAS:
      kept_.title_bar = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)};
      break;
    case kiv::FM_SET_NON_BORDER_AREAS:
      kept_.non_border = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)};
      break;
    case kiv::FM_SET_SYSTEM_MENU_ICON_AREAS:
      kept_.system_menu_icon = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)};
      break;
    case kiv::FM_SET_POPUP_SIZE:
      kept_.popup_width = pair.first;
      kept_.popup_height = pair.second;
      break;
    case kiv::FM_SET_POPUP_POSITION:
      kept_.popup_x = pair.first;
      kept_.popup_y = pair.second;
      break;
    case kiv::FM_SET_PARENT_FORM:
      kept_.parent_form = wparam != 0;
      break;
    case kiv::FM_GET_POSITION: {
      RECT rect = {};
      GetWindowRect(form(), &rect);
      *answer = kiv::PackPair(rect.left, rect.top);
      break;
    }
    case kiv::FM_GET_SIZE: {
      RECT rect = {};
      GetWindowRect(form(), &rect);
      *answer = kiv::PackPair(Width(rect), Height(rect));
      break;
    }
    case kiv::FM_GET_TRANSPARENCY:
      *answer = kept_.transparency;
      break;
    case kiv::FM_SET_TRANSPARENCY:
      *answer = SetTransparency(wparam);
      break;
    case kiv::FM_SYSTEM_COMMAND_FLAG:
      kept_.system_command_flag = lparam != 0;
      break;
    case kiv::FM_GET_MIN_WIDTH:
    case kiv::FM_GET_MAX_WIDTH:
    case kiv::FM_GET_MIN_HEIGHT:
    case kiv::FM_GET_MAX_HEIGHT:
      *answer = *KeptLimit(message);
      break;
    case kiv::FM_SET_MIN_WIDTH:
    case kiv::FM_SET_MAX_WIDTH:
    case kiv::FM_SET_MIN_HEIGHT:
    case kiv::FM_SET_MAX_HEIGHT:
      *KeptLimit(message) = kiv::ReadInt32(lparam);
      ApplyLimits();
      break;
    case kiv::FM_TERMINATE:
      // Answered first, closed after: the sender gets its answer from a form
      // that still exists, and the close runs from the host's own queue.
      *answer = PostMessageW(form(), WM_CLOSE, 0, 0) ? 1 : 0;
      break;
    case kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH:
      *answer = MaximizedAdjustedBorderWidth();
      break;
  }
  return true;
}

int* ReferenceHost::KeptLimit(UINT message) {
  switch (message) {
    case kiv::FM_GET_MIN_WIDTH: case kiv::FM_SET_MIN_WIDTH: return &kept_.min_width;
    case kiv::FM_GET_MAX_WIDTH: case kiv::FM_SET_MAX_WIDTH: return &kept_.max_width;
    case kiv::FM_GET_MIN_HEIGHT: case kiv::FM_SET_MIN_HEIGHT: return &kept_.min_height;
    case kiv::FM_GET_MAX_HEIGHT: case kiv::FM_SET_MAX_HEIGHT: return &kept_.max_height;
  }
  return nullptr;
}

void ReferenceHost::RestoreIfMinimizedOrMaximized() {
  if (IsIconic(form()) || IsZoomed(form())) ShowWindow(form(), SW_SHOWNORMAL);
}

LRESULT ReferenceHost::SizeTo(int width, int height, bool keep_in_work_area) {
  HWND window = form();
  RestoreIfMinimizedOrMaximized();
  RECT rect = {};
  GetWindowRect(window, &rect);
  width = std::max(width, 0);
  height = std::max(height, 0);
  int x = rect.left;
  int y = rect.top;
  RECT work = MonitorOf(rect).rcWork;
  if (keep_in_work_area) {
    width = std::min(width, Width(work));
    height = std::min(height, Height(work));
  }
  width = WithinLimits(width, kept_.min_width, kept_.max_width);
  height = WithinLimits(height, kept_.min_height, kept_.max_height);
  if (keep_in_work_area) {
    x = KeptInside(x, width, work.left, work.right);
    y = KeptInside(y, height, work.top, work.bottom);
  }
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(window, &rect);
  return kiv::PackPair(Width(rect), Height(rect));
}

LRESULT ReferenceHost::MoveTo(int x, int y, bool keep_in_work_area) {
  HWND window = form();
  RestoreIfMinimizedOrMaximized();
  RECT rect = {};
  GetWindowRect(window, &rect);
  if (keep_in_work_area) {
    RECT target = {x, y, x + Width(rect), y + Height(rect)};
    RECT work = MonitorOf(target).rcWork;
    x = KeptInside(x, Width(rect), work.left, work.right);
    y = KeptInside(y, Height(rect), work.top, work.bottom);
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(window, &rect);
  return kiv::PackPair(rect.left, rect.top);
}

void ReferenceHost::ApplyLimits() {
  HWND window = form();
  if (IsIconic(window) || IsZoomed(window)) return;  // applied when it is sized again
  RECT rect = {};
  GetWindowRect(window, &rect);
  int width = WithinLimits(Width(rect), kept_.min_width, kept_.max_width);
  int height = WithinLimits(Height(rect), kept_.min_height, kept_.max_height);
  if (width != Width(rect) || height != Height(rect)) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT ReferenceHost::TrackSystemMenu(WPARAM window, LPARAM point) {
  // wParam names the window the menu is for; a value that is none of this
  // host's windows (a stale or forged handle) shows nothing.
  if (!IsOwnWindow(window)) return 0;
  HMENU menu = GetSystemMenu(form(), FALSE);
  if (menu == nullptr) return 0;
  kiv::Pair at = kiv::ReadPair(point);
  UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.first,
                     at.second, 0, form(), nullptr));
  // A command chosen from a system menu is carried out like one chosen from
  // the window's own menu: as a WM_SYSCOMMAND, after the answer.
  if (command != 0) PostMessageW(form(), WM_SYSCOMMAND, command, kiv::PackPair(at.first, at.second));
  return static_cast<LRESULT>(command);
}

LRESULT ReferenceHost::EnableSystemCommand(WPARAM command_value, LPARAM enable) {
  if (command_value > 0xFFFF) return 0;  // no menu identifier
  UINT command = static_cast<UINT>(command_value);
  HMENU menu = GetSystemMenu(form(), FALSE);
  if (menu == nullptr) return 0;
  BOOL previous = EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  if (previous == -1) return 0;  // the menu has no such item
  auto& greyed = kept_.greyed_commands;
  greyed.erase(std::remove(greyed.begin(), greyed.end(), command), greyed.end());
  if (!enable) greyed.push_back(command);
  return 1;
}

void ReferenceHost::ReGreyCommands(HMENU menu) const {
  if (menu == nullptr) return;
  for (UINT command : kept_.greyed_commands) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

LRESULT ReferenceHost::SetTransparency(WPARAM alpha) {
  if (alpha > 255) return 0;  // not an alpha value
  HWND window = form();
  LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  if (!(ex_style & WS_EX_LAYERED)) SetWindowLongW(window, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  if (!SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA)) return 0;
  kept_.transparency = static_cast<int>(alpha);
  return 1;
}

LRESULT ReferenceHost::SystemCommand(HWND window, WPARAM command, LPARAM lparam) {
  // The flag belongs to the one WM_SYSCOMMAND that follows it.
  bool forced = kept_.system_command_flag;
  kept_.system_command_flag = false;
  UINT standard = static_cast<UINT>(command & 0xFFF0);
  const auto& greyed = kept_.greyed_commands;
  if (!forced && std::find(greyed.begin(), greyed.end(), standard) != greyed.end()) {
    return 0;  // greyed by the page: refused unless forced
  }
  return DefWindowProcW(window, WM_SYSCOMMAND, command, lparam);
}

LRESULT ReferenceHost::HitTest(HWND window, LPARAM point) {
  if (window != form()) {
    // The page's windows cover the form's client area: where the form has
    // anything to say but "client", they let the form answer.
    return HitTest(form(), point) == HTCLIENT ? HTCLIENT : HTTRANSPARENT;
  }
  kiv::Pair at = kiv::ReadPair(point);  // signed halves, as WM_NCHITTEST's point
  POINT screen = {at.first, at.second};
  RECT rect = {};
  GetWindowRect(window, &rect);
  LRESULT answer = HTCLIENT;
  if (options_.framed) {
    answer = DefWindowProcW(window, WM_NCHITTEST, 0, point);
  } else if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top || screen.y >= rect.bottom) {
    answer = HTNOWHERE;
  } else if (!IsZoomed(window)) {
    bool left = screen.x < rect.left + kSizingBand;
    bool right = screen.x >= rect.right - kSizingBand;
    bool top = screen.y < rect.top + kSizingBand;
    bool bottom = screen.y >= rect.bottom - kSizingBand;
    if (top) answer = left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    else if (bottom) answer = left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    else if (left) answer = HTLEFT;
    else if (right) answer = HTRIGHT;
  }
  POINT client = screen;
  ScreenToClient(window, &client);
  RECT client_rect = {};
  GetClientRect(window, &client_rect);
  if (IsBorderAnswer(answer) && InArea(kept_.non_border, client, client_rect)) answer = HTCLIENT;
  if (answer == HTCLIENT) {
    if (InArea(kept_.system_menu_icon, client, client_rect)) return HTSYSMENU;
    if (InArea(kept_.title_bar, client, client_rect)) return HTCAPTION;
  }
  return answer;
}

LRESULT ReferenceHost::MaximizedAdjustedBorderWidth() const {
  // A maximised window is placed with its frame beyond the work area; the
  // page insets its content by that much so nothing is cut off.
  HWND window = form();
  if (!IsZoomed(window)) return 0;
  RECT rect = {};
  GetWindowRect(window, &rect);
  return std::max<LONG>(0, MonitorOf(rect).rcWork.left - rect.left);
}

void ReferenceHost::FitChild(HWND window) {
  Role role;
  if (!RoleOf(window, &role)) return;
  HWND child = nullptr;
  if (role == Role::kMain && !options_.browser_toplevel) child = browser_window();
  if (role == Role::kBrowser) child = widget_window();
  if (role == Role::kWidget) child = renderer_window();
  if (child == nullptr) return;
  RECT client = {};
  GetClientRect(window, &client);
  SetWindowPos(child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kiv_host
