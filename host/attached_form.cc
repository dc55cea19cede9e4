// kiv::host: the forms it serves, the window procedures it put in front of
// theirs, and the answers to the form messages and to the standard messages
// the form operations send.
#include <kiv/host.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "form/protocol.h"
#include "host/attached_form.h"
#include "kiv.h"

namespace kiv {
namespace host {
namespace {

// ---------------------------------------------------------------------------
// Arithmetic on values that any process may send: done in 64 bits and brought
// back into int range, so that no value overflows.

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int64_t Width(const RECT& rect) { return static_cast<int64_t>(rect.right) - rect.left; }
int64_t Height(const RECT& rect) { return static_cast<int64_t>(rect.bottom) - rect.top; }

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
int64_t WithinLimits(int64_t value, int min_limit, int max_limit) {
  if (max_limit > 0) value = std::min<int64_t>(value, max_limit);
  if (min_limit > 0) value = std::max<int64_t>(value, min_limit);
  return value;
}

// Keeps [start, start + length) inside [low, high) where it fits, else at low.
int64_t KeptInside(int64_t start, int64_t length, int64_t low, int64_t high) {
  if (start + length > high) start = high - length;
  return std::max(start, low);
}

// The largest window size Windows keeps (Wine clamps sizes to it).
constexpr LONG kLargestSize = 32767;

// Makes the system ask window for its client area again (WM_NCCALCSIZE).
void FrameChanged(HWND window) {
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The sizing frame the system gives a window with WS_THICKFRAME at the
// process's scaling: the width of a frameless form's sizing band, and what a
// maximised form reaches beyond its work area.
SIZE SizingFrame() {
  return {GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER),
          GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER)};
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

// The windows the protocol's table names for a form message; 0 for any other
// message.
unsigned TargetsOf(UINT message) {
  const kiv::FormMessage* row = kiv::FindFormMessage(message);
  return row != nullptr ? row->windows : 0;
}

// ---------------------------------------------------------------------------
// One served form.

class Form {
 public:
  Form(HWND form, HWND browser) : form_(form), browser_(browser) {
    GetWindowRect(form, &kept_.restore_rect);
  }

  HWND form() const { return form_; }
  HWND browser() const { return browser_; }
  HWND renderer() const { return renderer_; }
  const std::vector<HWND>& between() const { return between_; }
  bool Has(HWND window) const {
    return window != nullptr && (window == form_ || window == browser_ || window == renderer_ ||
                                 std::find(between_.begin(), between_.end(), window) != between_.end());
  }
  // The renderer window and the windows between it and the browser window.
  void SetRenderer(HWND renderer, std::vector<HWND> between) {
    renderer_ = renderer;
    between_ = std::move(between);
  }
  void Forget(HWND window) {
    if (window == renderer_) renderer_ = nullptr;
    if (window == browser_) browser_ = nullptr;
    between_.erase(std::remove(between_.begin(), between_.end(), window), between_.end());
  }

  const Kept& kept() const { return kept_; }
  bool frameless() const { return frameless_; }
  // The system asks again for the client area, so the frame goes or comes
  // back at once.
  void SetFrameless(bool frameless) {
    if (frameless == frameless_) return;
    frameless_ = frameless;
    FrameChanged(form_);
  }
  // The form window's procedure before kiv's: what answers the messages kiv
  // passes on (DefWindowProcW for a form served through HandleMessage).
  void set_form_procedure(WNDPROC procedure) { form_procedure_ = procedure; }
  Watcher watcher;

  // The answer to a form message, or to a standard message that kiv answers
  // in place of the window's own procedure; false when the message is not
  // kiv's to answer at that window. next gives the window's own answer.
  bool Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer);

 private:
  LRESULT Next(WNDPROC next, HWND window, UINT message, WPARAM wparam, LPARAM lparam) const {
    return next != nullptr ? CallWindowProcW(next, window, message, wparam, lparam)
                           : DefWindowProcW(window, message, wparam, lparam);
  }
  bool AnswerFormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
  bool AnswerStandard(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer);
  LRESULT SizeTo(int width, int height, bool keep_in_work_area);
  LRESULT MoveTo(int x, int y, bool keep_in_work_area);
  LRESULT TrackSystemMenu(WPARAM window, LPARAM point);
  LRESULT EnableSystemCommand(WPARAM command, LPARAM enable);
  LRESULT SetTransparency(WPARAM alpha);
  LRESULT HitTest(HWND window, LPARAM point);
  bool ClientArea(WPARAM wparam, LPARAM lparam);
  void KeepMaximizedWithinLimits(WINDOWPOS* position) const;
  LRESULT FormHitTest(LPARAM point);
  LRESULT MaximizedAdjustedBorderWidth() const;
  void ApplyLimits();
  int* KeptLimit(UINT message);  // the kept limit that FM_GET_x or FM_SET_x names
  void RestoreIfMinimizedOrMaximized();
  void ReGreyCommands(HMENU menu) const;

  HWND form_;
  HWND browser_;
  HWND renderer_ = nullptr;
  std::vector<HWND> between_;
  bool frameless_ = false;
  WNDPROC form_procedure_ = nullptr;
  Kept kept_;
};

bool Form::Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer) {
  if (AnswerFormMessage(window, message, wparam, lparam, answer)) return true;
  return AnswerStandard(window, message, wparam, lparam, next, answer);
}

bool Form::AnswerFormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  unsigned targets = TargetsOf(message);
  bool ours = ((targets & kiv::kToForm) && window == form_) || ((targets & kiv::kToBrowser) && window == browser_) ||
              ((targets & kiv::kToRenderer) && window == renderer_);
  if (!ours) return false;  // not the window the protocol names: its own procedure answers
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
      GetWindowRect(form_, &rect);
      *answer = kiv::PackPair(rect.left, rect.top);
      break;
    }
    case kiv::FM_GET_SIZE: {
      RECT rect = {};
      GetWindowRect(form_, &rect);
      *answer = kiv::PackPair(ClampToInt(Width(rect)), ClampToInt(Height(rect)));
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
      *answer = PostMessageW(form_, WM_CLOSE, 0, 0) ? 1 : 0;
      break;
    case kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH:
      *answer = MaximizedAdjustedBorderWidth();
      break;
  }
  return true;
}

bool Form::AnswerStandard(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next,
                          LRESULT* answer) {
  const bool is_form = window == form_;
  switch (message) {
    case WM_SIZE:
      // SetState posts WM_SIZE with lParam 0 after a change of state. Coming
      // back to normal, the form gets the rectangle it had before it covered
      // its monitor; DefWindowProcW would not know that rectangle.
      if (is_form && wparam == SIZE_RESTORED && lparam == 0) {
        RECT now = {};
        GetWindowRect(window, &now);
        const RECT& kept = kept_.restore_rect;
        if (!IsIconic(window) && !IsZoomed(window) && !SameRect(now, kept) && Width(kept) > 0) {
          SetWindowPos(window, nullptr, kept.left, kept.top, ClampToInt(Width(kept)), ClampToInt(Height(kept)),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return false;
    case WM_NCCALCSIZE:
      if (!is_form || !frameless_ || !ClientArea(wparam, lparam)) return false;
      *answer = 0;
      return true;
    case WM_WINDOWPOSCHANGING:
      // The system's own structure, in this process, as for WM_GETMINMAXINFO.
      if (is_form && frameless_ && IsZoomed(window)) {
        KeepMaximizedWithinLimits(reinterpret_cast<WINDOWPOS*>(lparam));
      }
      return false;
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
      return false;
    case WM_GETMINMAXINFO:
      if (!is_form) return false;
      *answer = Next(next, window, message, wparam, lparam);
      // The system's own structure, in this process: sent by Windows while it
      // sizes the form, never a pointer from a form message.
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lparam)) {
        if (frameless_) {
          // The system's track sizes keep a caption and its buttons usable
          // and the frame on the screen; a frameless form has neither, and
          // only the page's limits bound it, as they bound a popup window.
          info->ptMinTrackSize = {0, 0};
          info->ptMaxTrackSize = {kLargestSize, kLargestSize};
        }
        if (kept_.min_width > 0) info->ptMinTrackSize.x = kept_.min_width;
        if (kept_.min_height > 0) info->ptMinTrackSize.y = kept_.min_height;
        if (kept_.max_width > 0) info->ptMaxTrackSize.x = std::max(kept_.max_width, kept_.min_width);
        if (kept_.max_height > 0) info->ptMaxTrackSize.y = std::max(kept_.max_height, kept_.min_height);
      }
      return true;
    case WM_NCHITTEST:
      *answer = HitTest(window, lparam);
      return true;
    case WM_SYSCOMMAND: {
      if (!is_form) return false;
      // The flag belongs to the one WM_SYSCOMMAND that follows it.
      bool forced = kept_.system_command_flag;
      kept_.system_command_flag = false;
      UINT standard = static_cast<UINT>(wparam & 0xFFF0);
      const auto& greyed = kept_.greyed_commands;
      if (!forced && std::find(greyed.begin(), greyed.end(), standard) != greyed.end()) {
        *answer = 0;  // greyed by the page: refused unless forced
        return true;
      }
      return false;
    }
    case WM_INITMENUPOPUP:
      if (!is_form || !HIWORD(lparam)) return false;
      // The system sets the standard items' states from the window's state as
      // the system menu opens; the page's greying is put back on top.
      *answer = Next(next, window, message, wparam, lparam);
      ReGreyCommands(GetSystemMenu(window, FALSE));
      return true;
  }
  return false;
}

// WM_NCCALCSIZE of a frameless form: the whole window is client area; a
// maximised one, which the system places with its sizing frame beyond the
// work area, keeps only the part on the work area, so the page covers exactly
// the work area of the form's monitor.
bool Form::ClientArea(WPARAM wparam, LPARAM lparam) {
  // The system's own structure, in this process: the new window rectangle
  // first, to become the client rectangle.
  RECT* proposed = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0] : reinterpret_cast<RECT*>(lparam);
  if (proposed == nullptr) return false;
  if (IsZoomed(form_)) {
    RECT work = MonitorOf(*proposed).rcWork;
    RECT inside = {std::max(proposed->left, work.left), std::max(proposed->top, work.top),
                   std::min(proposed->right, work.right), std::min(proposed->bottom, work.bottom)};
    if (inside.left < inside.right && inside.top < inside.bottom) *proposed = inside;
  }
  return true;
}

// A maximised frameless form with a maximum size smaller than its work area
// keeps that size at the work area's top-left corner, with nothing beyond
// the work area, so its client area is exactly the maximum size.
void Form::KeepMaximizedWithinLimits(WINDOWPOS* position) const {
  if (position == nullptr || (position->flags & SWP_NOSIZE) || (position->flags & SWP_NOMOVE)) return;
  RECT proposed = {position->x, position->y, ClampToInt(static_cast<int64_t>(position->x) + position->cx),
                   ClampToInt(static_cast<int64_t>(position->y) + position->cy)};
  RECT work = MonitorOf(proposed).rcWork;
  auto fit = [](int* start, int* length, int64_t low, int64_t high, int min_limit, int max_limit) {
    int64_t allowed = WithinLimits(high - low, min_limit, max_limit);
    if (allowed >= high - low) return;  // the work area is allowed: the system's own placement stands
    *start = ClampToInt(low);
    *length = ClampToInt(allowed);
  };
  fit(&position->x, &position->cx, work.left, work.right, kept_.min_width, kept_.max_width);
  fit(&position->y, &position->cy, work.top, work.bottom, kept_.min_height, kept_.max_height);
}

int* Form::KeptLimit(UINT message) {
  switch (message) {
    case kiv::FM_GET_MIN_WIDTH: case kiv::FM_SET_MIN_WIDTH: return &kept_.min_width;
    case kiv::FM_GET_MAX_WIDTH: case kiv::FM_SET_MAX_WIDTH: return &kept_.max_width;
    case kiv::FM_GET_MIN_HEIGHT: case kiv::FM_SET_MIN_HEIGHT: return &kept_.min_height;
    case kiv::FM_GET_MAX_HEIGHT: case kiv::FM_SET_MAX_HEIGHT: return &kept_.max_height;
  }
  return nullptr;
}

void Form::RestoreIfMinimizedOrMaximized() {
  if (IsIconic(form_) || IsZoomed(form_)) ShowWindow(form_, SW_SHOWNORMAL);
}

LRESULT Form::SizeTo(int width_value, int height_value, bool keep_in_work_area) {
  RestoreIfMinimizedOrMaximized();
  RECT rect = {};
  GetWindowRect(form_, &rect);
  int64_t width = std::max(width_value, 0);
  int64_t height = std::max(height_value, 0);
  int64_t x = rect.left;
  int64_t y = rect.top;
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
  SetWindowPos(form_, nullptr, ClampToInt(x), ClampToInt(y), ClampToInt(width), ClampToInt(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(form_, &rect);
  return kiv::PackPair(ClampToInt(Width(rect)), ClampToInt(Height(rect)));
}

LRESULT Form::MoveTo(int x_value, int y_value, bool keep_in_work_area) {
  RestoreIfMinimizedOrMaximized();
  RECT rect = {};
  GetWindowRect(form_, &rect);
  int64_t x = x_value;
  int64_t y = y_value;
  if (keep_in_work_area) {
    RECT target = {x_value, y_value, ClampToInt(x + Width(rect)), ClampToInt(y + Height(rect))};
    RECT work = MonitorOf(target).rcWork;
    x = KeptInside(x, Width(rect), work.left, work.right);
    y = KeptInside(y, Height(rect), work.top, work.bottom);
  }
  SetWindowPos(form_, nullptr, ClampToInt(x), ClampToInt(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(form_, &rect);
  return kiv::PackPair(rect.left, rect.top);
}

void Form::ApplyLimits() {
  if (IsIconic(form_) || IsZoomed(form_)) return;  // applied when it is sized again
  RECT rect = {};
  GetWindowRect(form_, &rect);
  int64_t width = WithinLimits(Width(rect), kept_.min_width, kept_.max_width);
  int64_t height = WithinLimits(Height(rect), kept_.min_height, kept_.max_height);
  if (width != Width(rect) || height != Height(rect)) {
    SetWindowPos(form_, nullptr, 0, 0, ClampToInt(width), ClampToInt(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT Form::TrackSystemMenu(WPARAM window, LPARAM point) {
  // wParam names the window the menu is for; a value that is none of this
  // form's windows (a stale or forged handle) shows nothing.
  if (window == 0 || !Has(reinterpret_cast<HWND>(window))) return 0;
  HMENU menu = GetSystemMenu(form_, FALSE);
  if (menu == nullptr) return 0;
  kiv::Pair at = kiv::ReadPair(point);
  UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.first,
                     at.second, 0, form_, nullptr));
  // A command chosen from a system menu is carried out like one chosen from
  // the window's own menu: as a WM_SYSCOMMAND, after the answer.
  if (command != 0) PostMessageW(form_, WM_SYSCOMMAND, command, kiv::PackPair(at.first, at.second));
  return static_cast<LRESULT>(command);
}

LRESULT Form::EnableSystemCommand(WPARAM command_value, LPARAM enable) {
  if (command_value > 0xFFFF) return 0;  // no menu identifier
  UINT command = static_cast<UINT>(command_value);
  HMENU menu = GetSystemMenu(form_, FALSE);
  if (menu == nullptr) return 0;
  BOOL previous = EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  if (previous == -1) return 0;  // the menu has no such item
  // Only items the menu has are kept, so the list is as short as the menu.
  auto& greyed = kept_.greyed_commands;
  greyed.erase(std::remove(greyed.begin(), greyed.end(), command), greyed.end());
  if (!enable) greyed.push_back(command);
  return 1;
}

void Form::ReGreyCommands(HMENU menu) const {
  if (menu == nullptr) return;
  for (UINT command : kept_.greyed_commands) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

LRESULT Form::SetTransparency(WPARAM alpha) {
  if (alpha > 255) return 0;  // not an alpha value
  LONG ex_style = GetWindowLongW(form_, GWL_EXSTYLE);
  if (!(ex_style & WS_EX_LAYERED)) SetWindowLongW(form_, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  if (!SetLayeredWindowAttributes(form_, 0, static_cast<BYTE>(alpha), LWA_ALPHA)) return 0;
  kept_.transparency = static_cast<int>(alpha);
  return 1;
}

LRESULT Form::HitTest(HWND window, LPARAM point) {
  if (window == form_) return FormHitTest(point);
  // The page's windows cover the form's client area: where the form has
  // anything to say but "client", they let the form answer.
  return FormHitTest(point) == HTCLIENT ? HTCLIENT : HTTRANSPARENT;
}

LRESULT Form::FormHitTest(LPARAM point) {
  kiv::Pair at = kiv::ReadPair(point);  // signed halves, as WM_NCHITTEST's point
  POINT screen = {at.first, at.second};
  RECT rect = {};
  GetWindowRect(form_, &rect);
  LRESULT answer = HTCLIENT;
  if (!frameless_) {
    answer = Next(form_procedure_, form_, WM_NCHITTEST, 0, point);
  } else if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top || screen.y >= rect.bottom) {
    answer = HTNOWHERE;
  } else if (!IsZoomed(form_)) {
    SIZE band = SizingFrame();
    bool left = screen.x < static_cast<int64_t>(rect.left) + band.cx;
    bool right = screen.x >= static_cast<int64_t>(rect.right) - band.cx;
    bool top = screen.y < static_cast<int64_t>(rect.top) + band.cy;
    bool bottom = screen.y >= static_cast<int64_t>(rect.bottom) - band.cy;
    if (top) answer = left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    else if (bottom) answer = left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    else if (left) answer = HTLEFT;
    else if (right) answer = HTRIGHT;
  }
  POINT client = screen;
  ScreenToClient(form_, &client);
  RECT client_rect = {};
  GetClientRect(form_, &client_rect);
  if (IsBorderAnswer(answer) && InArea(kept_.non_border, client, client_rect)) answer = HTCLIENT;
  if (answer == HTCLIENT) {
    if (InArea(kept_.system_menu_icon, client, client_rect)) return HTSYSMENU;
    if (InArea(kept_.title_bar, client, client_rect)) return HTCAPTION;
  }
  return answer;
}

LRESULT Form::MaximizedAdjustedBorderWidth() const {
  // The system places a maximised window with its sizing frame beyond the
  // work area: the widest part beyond it, which a frameless form takes off
  // its client area, and which a page inside a framed one does not see.
  if (!IsZoomed(form_)) return 0;
  RECT rect = {};
  GetWindowRect(form_, &rect);
  RECT work = MonitorOf(rect).rcWork;
  int64_t beyond = std::max({static_cast<int64_t>(work.left) - rect.left, static_cast<int64_t>(work.top) - rect.top,
                             static_cast<int64_t>(rect.right) - work.right,
                             static_cast<int64_t>(rect.bottom) - work.bottom, int64_t{0}});
  return ClampToInt(beyond);
}

// ---------------------------------------------------------------------------
// The served forms and the subclassed windows, for all threads of the
// process. The lock is held only while the lists are read or changed, never
// while a window procedure runs.

LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A window whose procedure kiv replaced.
struct Subclass {
  HWND window;
  WNDPROC original;
  // Null once the form was detached while a procedure that someone else put
  // in front of kiv's kept it from being put back: kiv's then passes all on.
  std::shared_ptr<Form> form;
};

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<Form>> forms;
  std::vector<Subclass> subclasses;
};

// Never destroyed: a window procedure may still run while the process ends.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

std::shared_ptr<Form> FormOf(HWND window) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const auto& form : registry.forms) {
    if (form->Has(window)) return form;
  }
  return nullptr;
}

std::shared_ptr<Form> FormWithHandle(HWND form_window) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const auto& form : registry.forms) {
    if (form->form() == form_window) return form;
  }
  return nullptr;
}

bool FindSubclass(HWND window, Subclass* found) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const Subclass& each : registry.subclasses) {
    if (each.window == window) {
      *found = each;
      return true;
    }
  }
  return false;
}

// Puts kiv's procedure in front of window's for form (again, when an earlier
// one still stands there passing everything on).
bool AddSubclass(HWND window, const std::shared_ptr<Form>& form) {
  Registry& registry = TheRegistry();
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (Subclass& each : registry.subclasses) {
      if (each.window == window) {
        each.form = form;
        return true;
      }
    }
  }
  auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  if (original == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.subclasses.push_back({window, original, form});
  }
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure));
  return true;
}

// Puts window's own procedure back where kiv's is still the one in front;
// otherwise kiv's stays and passes everything on.
void RemoveSubclass(HWND window) {
  Registry& registry = TheRegistry();
  WNDPROC original = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = std::find_if(registry.subclasses.begin(), registry.subclasses.end(),
                           [window](const Subclass& each) { return each.window == window; });
    if (it == registry.subclasses.end()) return;
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (current != &SubclassProcedure && IsWindow(window)) {
      it->form = nullptr;
      return;
    }
    original = it->original;
    registry.subclasses.erase(it);
  }
  if (IsWindow(window)) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

void RemoveForm(const std::shared_ptr<Form>& form) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.forms.erase(std::remove(registry.forms.begin(), registry.forms.end(), form), registry.forms.end());
}

// Forgets form and puts its windows' procedures back; a frameless form that
// lives on gets the frame of its styles back.
void DetachForm(const std::shared_ptr<Form>& form, bool lives_on) {
  RemoveForm(form);
  std::vector<HWND> windows = form->between();
  windows.insert(windows.end(), {form->renderer(), form->browser(), form->form()});
  for (HWND window : windows) {
    if (window != nullptr) RemoveSubclass(window);
  }
  if (lives_on && form->frameless() && IsWindow(form->form())) FrameChanged(form->form());
}

bool OnCallingThread(HWND window) {
  return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// The windows from child's parent up to, not including, ancestor; false when
// ancestor is not above child.
bool WindowsBetween(HWND child, HWND ancestor, std::vector<HWND>* between) {
  constexpr int kMaxDepth = 8;  // CEF puts one window between them
  HWND window = GetParent(child);
  for (int depth = 0; window != nullptr && depth < kMaxDepth; ++depth) {
    if (window == ancestor) return true;
    between->push_back(window);
    window = GetParent(window);
  }
  return false;
}

// WM_NCDESTROY: the window's own procedure first, then kiv forgets it; the
// form's ends what was kept for it.
LRESULT Destroyed(const Subclass& subclass, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = subclass.window;
  LRESULT result = CallWindowProcW(subclass.original, window, message, wparam, lparam);
  if (subclass.form != nullptr) {
    if (window == subclass.form->form()) {
      DetachForm(subclass.form, false);
    } else {
      subclass.form->Forget(window);
    }
  }
  RemoveSubclass(window);
  return result;
}

LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Subclass subclass = {};
  if (!FindSubclass(window, &subclass)) return DefWindowProcW(window, message, wparam, lparam);
  // Nothing may leave a window procedure: an exception that reached the
  // system's dispatcher would end the process.
  try {
    if (message == WM_NCDESTROY) return Destroyed(subclass, message, wparam, lparam);
    const std::shared_ptr<Form>& form = subclass.form;
    if (form == nullptr) return CallWindowProcW(subclass.original, window, message, wparam, lparam);
    auto answer = [&]() -> LRESULT {
      LRESULT result = 0;
      if (form->Answer(window, message, wparam, lparam, subclass.original, &result)) return result;
      return CallWindowProcW(subclass.original, window, message, wparam, lparam);
    };
    if (form->watcher) {
      Watcher watcher = form->watcher;  // a copy: the watcher may replace itself
      return watcher(window, message, wparam, lparam, answer);
    }
    return answer();
  } catch (...) {
    return 0;
  }
}

// The form that window belongs to by the class names a host registers: the
// top-level window, the browser window (that one or its child) and the
// renderer window under the browser's widget window. Null when window is none
// of them.
std::shared_ptr<Form> FormByClassNames(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (root == nullptr || !OnCallingThread(root)) return nullptr;
  const wchar_t* browser_class = kiv::GetBrowserWindowClassName(static_cast<int>(GetCurrentProcessId()));
  auto has_class = [](HWND candidate, const wchar_t* name) {
    wchar_t class_name[64] = {};
    return candidate != nullptr && GetClassNameW(candidate, class_name, 64) > 0 && std::wcscmp(class_name, name) == 0;
  };
  HWND browser = has_class(root, browser_class) ? root : FindWindowExW(root, nullptr, browser_class, nullptr);
  if (browser == nullptr) return nullptr;
  HWND widget = FindWindowExW(browser, nullptr, L"Chrome_WidgetWin_0", nullptr);
  HWND renderer = widget != nullptr ? FindWindowExW(widget, nullptr, L"Chrome_RenderWidgetHostHWND", nullptr)
                                    : nullptr;
  auto form = std::make_shared<Form>(root, browser);
  if (renderer != nullptr) form->SetRenderer(renderer, {widget});
  if (!form->Has(window)) return nullptr;
  return form;
}

}  // namespace

bool Attach(HWND form_window, HWND browser, HWND renderer) {
  if (form_window == nullptr || !IsWindow(form_window) || !OnCallingThread(form_window)) return false;
  if (browser == nullptr || (browser != form_window && !IsChild(form_window, browser))) return false;
  std::vector<HWND> between;
  if (renderer != nullptr && (!IsChild(browser, renderer) || !WindowsBetween(renderer, browser, &between))) {
    return false;
  }
  std::shared_ptr<Form> form = FormWithHandle(form_window);
  // No window may serve two forms.
  for (HWND window : {form_window, browser, renderer}) {
    std::shared_ptr<Form> other = window != nullptr ? FormOf(window) : nullptr;
    if (other != nullptr && other != form) return false;
  }
  if (form != nullptr && form->browser() != browser) return false;  // another browser: Detach first
  if (form == nullptr) {
    form = std::make_shared<Form>(form_window, browser);
    {
      Registry& registry = TheRegistry();
      std::lock_guard<std::mutex> lock(registry.mutex);
      registry.forms.push_back(form);
    }
    AddSubclass(form_window, form);
    Subclass subclass = {};
    if (FindSubclass(form_window, &subclass)) form->set_form_procedure(subclass.original);
    if (browser != form_window) AddSubclass(browser, form);
  }
  if (renderer != nullptr && renderer != form->renderer()) {
    std::vector<HWND> previous = form->between();
    if (form->renderer() != nullptr) previous.push_back(form->renderer());
    for (HWND window : previous) {
      if (window != renderer && std::find(between.begin(), between.end(), window) == between.end()) {
        RemoveSubclass(window);
      }
    }
    form->SetRenderer(renderer, between);
    for (HWND window : between) AddSubclass(window, form);
    AddSubclass(renderer, form);
  }
  return true;
}

void Detach(HWND form_window) {
  if (std::shared_ptr<Form> form = FormWithHandle(form_window)) DetachForm(form, true);
}

bool HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (window == nullptr || result == nullptr) return false;
  try {
    Subclass subclass = {};
    if (FindSubclass(window, &subclass)) return false;  // served by kiv's procedure in front of the host's
    std::shared_ptr<Form> form = FormOf(window);
    if (message == WM_NCDESTROY) {
      if (form != nullptr && window == form->form()) RemoveForm(form);
      else if (form != nullptr) form->Forget(window);
      return false;
    }
    if (form == nullptr) {
      form = FormByClassNames(window);
      if (form == nullptr) return false;
      if (std::shared_ptr<Form> known = FormWithHandle(form->form())) {
        // The form is known; the window is one it has made since.
        known->SetRenderer(form->renderer(), form->between());
        form = known;
      } else {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.forms.push_back(form);
      }
    }
    return form->Answer(window, message, wparam, lparam, nullptr, result);
  } catch (...) {
    return false;
  }
}

bool SetFrameless(HWND form_window, bool frameless) {
  std::shared_ptr<Form> form = FormWithHandle(form_window);
  if (form == nullptr) return false;
  form->SetFrameless(frameless);
  return true;
}

bool GetKept(HWND form_window, Kept* kept) {
  std::shared_ptr<Form> form = FormWithHandle(form_window);
  if (form == nullptr || kept == nullptr) return false;
  *kept = form->kept();
  return true;
}

bool SetWatcher(HWND form_window, Watcher watcher) {
  std::shared_ptr<Form> form = FormWithHandle(form_window);
  if (form == nullptr) return false;
  form->watcher = std::move(watcher);
  return true;
}

}  // namespace host
}  // namespace kiv
