#include "host/served_form.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "form/protocol.h"

namespace kiv {
namespace host {
namespace {

// ---------------------------------------------------------------------------
// Arithmetic on values that any process may send: done in 64 bits and brought
// back into int range, so that no value overflows.

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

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

int64_t SizeWindowsKeeps(int64_t size) { return std::clamp<int64_t>(size, 0, kLargestSize); }

// The sizing frame the system gives a window with WS_THICKFRAME at the
// process's scaling: the width of a frameless form's sizing band, and what a
// maximised form reaches beyond its work area. Read when a form is served and
// again when the system's settings or scaling change, not for every message.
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

// A caption button's area: anywhere in the client area, its left counted from
// the right edge when negative.
bool InButtonArea(const ButtonArea& area, POINT client, const RECT& client_rect) {
  if (area.width <= 0 || area.height <= 0) return false;
  int64_t left = area.left >= 0 ? area.left : static_cast<int64_t>(client_rect.right) + area.left;
  return client.x >= 0 && client.y >= 0 && client.x < client_rect.right && client.y < client_rect.bottom &&
         client.x >= left && client.x < left + area.width && client.y >= area.top && client.y < area.top + area.height;
}

// SHAppBarMessage's question for the auto-hide appbar on one edge of one
// monitor (Windows 8 and later; earlier systems answer none).
constexpr DWORD kGetAutoHideBarOnMonitor = 0x0000000B;  // ABM_GETAUTOHIDEBAREX

// The shell reveals an auto-hidden taskbar when the pointer reaches its edge
// of the monitor, but not over a window that covers the whole monitor, as a
// maximised frameless form's client area does: on each edge where one sits,
// that client area stops a pixel short.
void LeaveAutoHideStrips(const RECT& monitor, RECT* client) {
  const struct {
    UINT edge;
    LONG* side;
    LONG limit;
  } kEdges[] = {{ABE_LEFT, &client->left, monitor.left + 1},
                {ABE_TOP, &client->top, monitor.top + 1},
                {ABE_RIGHT, &client->right, monitor.right - 1},
                {ABE_BOTTOM, &client->bottom, monitor.bottom - 1}};
  for (const auto& each : kEdges) {
    APPBARDATA bar = {};
    bar.cbSize = sizeof bar;
    bar.uEdge = each.edge;
    bar.rc = monitor;
    if (SHAppBarMessage(kGetAutoHideBarOnMonitor, &bar) == 0) continue;
    bool low_side = each.edge == ABE_LEFT || each.edge == ABE_TOP;
    *each.side = low_side ? std::max(*each.side, each.limit) : std::min(*each.side, each.limit);
  }
}

// The keys of a client mouse message (MK_...) as a forwarded button message
// leaves them: the left button down from its press until its release.
WPARAM MouseKeys(UINT client_message) {
  WPARAM keys = 0;
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (client_message == WM_LBUTTONDOWN || client_message == WM_LBUTTONDBLCLK) keys |= MK_LBUTTON;
  if (client_message == WM_LBUTTONUP) keys &= ~static_cast<WPARAM>(MK_LBUTTON);
  return keys;
}

// The client message a page window gets for a non-client mouse message, or 0.
UINT ClientMouseMessage(UINT message) {
  switch (message) {
    case WM_NCMOUSEMOVE: return WM_MOUSEMOVE;
    case WM_NCLBUTTONDOWN: return WM_LBUTTONDOWN;
    case WM_NCLBUTTONUP: return WM_LBUTTONUP;
    case WM_NCLBUTTONDBLCLK: return WM_LBUTTONDBLCLK;
  }
  return 0;
}

bool IsBorderAnswer(LRESULT answer) { return answer == HTBORDER || (answer >= HTLEFT && answer <= HTBOTTOMRIGHT); }

// WM_DPICHANGED, which SDK headers for systems before Windows 8.1 lack.
constexpr UINT kDpiChanged = 0x02E0;

// The windows the protocol's table names for a form message; 0 for any other
// message.
unsigned TargetsOf(UINT message) {
  const kiv::FormMessage* row = kiv::FindFormMessage(message);
  return row != nullptr ? row->windows : 0;
}
}  // namespace

void FrameChanged(HWND window) {
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

ServedForm::ServedForm(HWND form, HWND browser) : form_(form), browser_(browser), sizing_frame_(SizingFrame()) {
  GetWindowRect(form, &kept_.restore_rect);
}

bool ServedForm::Has(HWND window) const {
  return window != nullptr && (window == form_ || window == browser_ || window == renderer_ ||
                               std::find(between_.begin(), between_.end(), window) != between_.end());
}

void ServedForm::SetRenderer(HWND renderer, std::vector<HWND> between) {
  renderer_ = renderer;
  between_ = std::move(between);
}

void ServedForm::Forget(HWND window) {
  if (window == renderer_) renderer_ = nullptr;
  if (window == browser_) browser_ = nullptr;
  between_.erase(std::remove(between_.begin(), between_.end(), window), between_.end());
}

// The system asks again for the client area, so the frame goes or comes back
// at once.
void ServedForm::SetFrameless(bool frameless) {
  if (frameless == frameless_) return;
  frameless_ = frameless;
  FrameChanged(form_);
}

LRESULT ServedForm::Next(WNDPROC next, HWND window, UINT message, WPARAM wparam, LPARAM lparam) const {
  return next != nullptr ? CallWindowProcW(next, window, message, wparam, lparam)
                         : DefWindowProcW(window, message, wparam, lparam);
}

bool ServedForm::Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT* answer) {
  if (AnswerFormMessage(window, message, wparam, lparam, answer)) return true;
  return AnswerStandard(window, message, wparam, lparam, next, answer);
}

bool ServedForm::AnswerFormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  unsigned targets = TargetsOf(message);
  bool ours = ((targets & kiv::kToForm) && window == form_) || ((targets & kiv::kToBrowser) && window == browser_) ||
              ((targets & kiv::kToRenderer) && window == renderer_);
  if (!ours) return false;  // not the window the protocol names: its own procedure answers
  *answer = 0;
  kiv::Pair pair = kiv::ReadPair(lparam);
  switch (message) {
    case kiv::FM_TRACK_SYSTEM_MENU: *answer = TrackSystemMenu(wparam, lparam); break;
    case kiv::FM_ENABLE_SYSTEM_COMMAND: *answer = EnableSystemCommand(wparam, lparam); break;
    case kiv::FM_SIZE_TO: *answer = SizeTo(pair.first, pair.second, wparam != 0); break;
    case kiv::FM_MOVE_TO: *answer = MoveTo(pair.first, pair.second, wparam != 0); break;
    case kiv::FM_SET_TITLE_BAR_AREAS: kept_.title_bar = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)}; break;
    case kiv::FM_SET_NON_BORDER_AREAS: kept_.non_border = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)}; break;
    case kiv::FM_SET_SYSTEM_MENU_ICON_AREAS:
      kept_.system_menu_icon = {kiv::ReadInt32(wparam), kiv::ReadInt32(lparam)};
      break;
    case kiv::FM_SET_MAXIMIZE_BUTTON_AREAS: {
      kiv::Pair place = kiv::ReadPair(static_cast<LPARAM>(wparam));
      kept_.maximize_button = {place.first, place.second, pair.first, pair.second};
      break;
    }
    case kiv::FM_SET_POPUP_SIZE:
      kept_.popup_width = pair.first;
      kept_.popup_height = pair.second;
      break;
    case kiv::FM_SET_POPUP_POSITION:
      kept_.popup_x = pair.first;
      kept_.popup_y = pair.second;
      break;
    case kiv::FM_SET_PARENT_FORM: kept_.parent_form = wparam != 0; break;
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
    case kiv::FM_GET_TRANSPARENCY: *answer = kept_.transparency; break;
    case kiv::FM_SET_TRANSPARENCY: *answer = SetTransparency(wparam); break;
    case kiv::FM_SYSTEM_COMMAND_FLAG: kept_.system_command_flag = lparam != 0; break;
    case kiv::FM_GET_MIN_WIDTH:
    case kiv::FM_GET_MAX_WIDTH:
    case kiv::FM_GET_MIN_HEIGHT:
    case kiv::FM_GET_MAX_HEIGHT: *answer = *KeptLimit(message); break;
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
    case kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH: *answer = MaximizedAdjustedBorderWidth(); break;
  }
  return true;
}

bool ServedForm::AnswerStandard(HWND window, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next,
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
        // No larger than Windows keeps a window, so that the system's own
        // rectangles stay in range whatever the page asked.
        if (kept_.min_width > 0) info->ptMinTrackSize.x = std::min<LONG>(kept_.min_width, kLargestSize);
        if (kept_.min_height > 0) info->ptMinTrackSize.y = std::min<LONG>(kept_.min_height, kLargestSize);
        if (kept_.max_width > 0) {
          info->ptMaxTrackSize.x = std::min<LONG>(std::max(kept_.max_width, kept_.min_width), kLargestSize);
        }
        if (kept_.max_height > 0) {
          info->ptMaxTrackSize.y = std::min<LONG>(std::max(kept_.max_height, kept_.min_height), kLargestSize);
        }
      }
      return true;
    case WM_NCHITTEST: *answer = HitTest(window, lparam); return true;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSELEAVE: return is_form && PassToPage(message, wparam, lparam, answer);
    case WM_SETTINGCHANGE:
    case kDpiChanged:
      // The frame's metrics may have changed with them; the window's own
      // procedure answers as before.
      if (is_form) sizing_frame_ = SizingFrame();
      return false;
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
// the work area of the form's monitor (less a strip for each auto-hide
// taskbar there).
bool ServedForm::ClientArea(WPARAM wparam, LPARAM lparam) {
  // The system's own structure, in this process: the new window rectangle
  // first, to become the client rectangle.
  RECT* proposed = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0] : reinterpret_cast<RECT*>(lparam);
  if (proposed == nullptr) return false;
  if (IsZoomed(form_)) {
    RECT inside = MaximizedClientRect(*proposed);
    if (inside.left < inside.right && inside.top < inside.bottom) *proposed = inside;
  }
  return true;
}

// What a maximised form keeps as client area of the window rectangle window,
// in screen coordinates: the part on its monitor's work area, and for a
// frameless form less the strips that auto-hide appbars need.
RECT ServedForm::MaximizedClientRect(const RECT& window) const {
  MONITORINFO monitor = MonitorOf(window);
  const RECT& work = monitor.rcWork;
  RECT inside = {std::max(window.left, work.left), std::max(window.top, work.top), std::min(window.right, work.right),
                 std::min(window.bottom, work.bottom)};
  if (frameless_) LeaveAutoHideStrips(monitor.rcMonitor, &inside);
  return inside;
}

// The page's maximise button: the form answers HTMAXBUTTON over it (so that
// Windows 11 offers its snap layouts there), and the system then gives the
// form the pointer's non-client messages. The page gets them as the client
// messages of any element, hover, press, click and leave, and maximises in its
// own handler; DefWindowProcW never sees them, or it would paint a system
// button there and run its own tracking loop.
bool ServedForm::PassToPage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  // A framed form's own maximise button answers HTMAXBUTTON too: that one
  // stays the system's.
  bool on_button = message != WM_NCMOUSELEAVE && wparam == HTMAXBUTTON && OnPageButton(lparam);
  if (!on_button) {
    if (!over_maximize_button_) return false;
    // Off the button, into the rest of the frame or out of it.
    over_maximize_button_ = false;
    if (renderer_ != nullptr) SendMessageW(renderer_, WM_MOUSELEAVE, 0, 0);
    if (message != WM_NCMOUSELEAVE) return false;
    *answer = 0;
    return true;
  }
  if (!over_maximize_button_) {
    // The system tells the form when the pointer leaves its non-client area.
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_NONCLIENT | TME_LEAVE;
    track.hwndTrack = form_;
    TrackMouseEvent(&track);
    over_maximize_button_ = true;
  }
  if (renderer_ != nullptr) {
    kiv::Pair at = kiv::ReadPair(lparam);  // screen coordinates, signed halves
    POINT client = {at.first, at.second};
    ScreenToClient(renderer_, &client);
    UINT client_message = ClientMouseMessage(message);
    SendMessageW(renderer_, client_message, MouseKeys(client_message), kiv::PackPair(client.x, client.y));
  }
  *answer = 0;
  return true;
}

// A maximised frameless form with a maximum size smaller than its work area
// keeps that size at the work area's top-left corner, with nothing beyond
// the work area, so its client area is exactly the maximum size.
void ServedForm::KeepMaximizedWithinLimits(WINDOWPOS* position) const {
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

int* ServedForm::KeptLimit(UINT message) {
  switch (message) {
    case kiv::FM_GET_MIN_WIDTH:
    case kiv::FM_SET_MIN_WIDTH: return &kept_.min_width;
    case kiv::FM_GET_MAX_WIDTH:
    case kiv::FM_SET_MAX_WIDTH: return &kept_.max_width;
    case kiv::FM_GET_MIN_HEIGHT:
    case kiv::FM_SET_MIN_HEIGHT: return &kept_.min_height;
    case kiv::FM_GET_MAX_HEIGHT:
    case kiv::FM_SET_MAX_HEIGHT: return &kept_.max_height;
  }
  return nullptr;
}

void ServedForm::RestoreIfMinimizedOrMaximized() {
  if (IsIconic(form_) || IsZoomed(form_)) ShowWindow(form_, SW_SHOWNORMAL);
}

LRESULT ServedForm::SizeTo(int width_value, int height_value, bool keep_in_work_area) {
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
  width = SizeWindowsKeeps(WithinLimits(width, kept_.min_width, kept_.max_width));
  height = SizeWindowsKeeps(WithinLimits(height, kept_.min_height, kept_.max_height));
  if (keep_in_work_area) {
    x = KeptInside(x, width, work.left, work.right);
    y = KeptInside(y, height, work.top, work.bottom);
  }
  SetWindowPos(form_, nullptr, ClampToInt(x), ClampToInt(y), ClampToInt(width), ClampToInt(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(form_, &rect);
  return kiv::PackPair(ClampToInt(Width(rect)), ClampToInt(Height(rect)));
}

LRESULT ServedForm::MoveTo(int x_value, int y_value, bool keep_in_work_area) {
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

void ServedForm::ApplyLimits() {
  if (IsIconic(form_) || IsZoomed(form_)) return;  // applied when it is sized again
  RECT rect = {};
  GetWindowRect(form_, &rect);
  int64_t width = SizeWindowsKeeps(WithinLimits(Width(rect), kept_.min_width, kept_.max_width));
  int64_t height = SizeWindowsKeeps(WithinLimits(Height(rect), kept_.min_height, kept_.max_height));
  if (width != Width(rect) || height != Height(rect)) {
    SetWindowPos(form_, nullptr, 0, 0, ClampToInt(width), ClampToInt(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT ServedForm::TrackSystemMenu(WPARAM window, LPARAM point) {
  // wParam names the window the menu is for; a value that is none of this
  // form's windows (a stale or forged handle) shows nothing.
  if (window == 0 || !Has(reinterpret_cast<HWND>(window))) return 0;
  HMENU menu = GetSystemMenu(form_, FALSE);
  if (menu == nullptr) return 0;
  kiv::Pair at = kiv::ReadPair(point);
  UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                  at.first, at.second, 0, form_, nullptr));
  // A command chosen from a system menu is carried out like one chosen from
  // the window's own menu: as a WM_SYSCOMMAND, after the answer.
  if (command != 0) PostMessageW(form_, WM_SYSCOMMAND, command, kiv::PackPair(at.first, at.second));
  return static_cast<LRESULT>(command);
}

LRESULT ServedForm::EnableSystemCommand(WPARAM command_value, LPARAM enable) {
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

void ServedForm::ReGreyCommands(HMENU menu) const {
  if (menu == nullptr) return;
  for (UINT command : kept_.greyed_commands) EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

LRESULT ServedForm::SetTransparency(WPARAM alpha) {
  if (alpha > 255) return 0;  // not an alpha value
  LONG ex_style = GetWindowLongW(form_, GWL_EXSTYLE);
  if (!(ex_style & WS_EX_LAYERED)) SetWindowLongW(form_, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  if (!SetLayeredWindowAttributes(form_, 0, static_cast<BYTE>(alpha), LWA_ALPHA)) return 0;
  kept_.transparency = static_cast<int>(alpha);
  return 1;
}

LRESULT ServedForm::HitTest(HWND window, LPARAM point) {
  if (window == form_) return FormHitTest(point);
  // The page's windows cover the form's client area: where the form has
  // anything to say but "client", they let the form answer.
  return FormHitTest(point) == HTCLIENT ? HTCLIENT : HTTRANSPARENT;
}

LRESULT ServedForm::FormHitTest(LPARAM point) {
  kiv::Pair at = kiv::ReadPair(point);  // signed halves, as WM_NCHITTEST's point
  POINT screen = {at.first, at.second};
  RECT rect = {};
  GetWindowRect(form_, &rect);
  LRESULT answer = HTCLIENT;
  BOOL zoomed = TRUE;  // asked only of a frameless form the point is on
  if (!frameless_) {
    answer = Next(form_procedure_, form_, WM_NCHITTEST, 0, point);
  } else if (screen.x < rect.left || screen.x >= rect.right || screen.y < rect.top || screen.y >= rect.bottom) {
    return HTNOWHERE;  // no area of the form's is there
  } else if (!(zoomed = IsZoomed(form_))) {
    const SIZE& band = sizing_frame_;
    bool left = screen.x < static_cast<int64_t>(rect.left) + band.cx;
    bool right = screen.x >= static_cast<int64_t>(rect.right) - band.cx;
    bool top = screen.y < static_cast<int64_t>(rect.top) + band.cy;
    bool bottom = screen.y >= static_cast<int64_t>(rect.bottom) - band.cy;
    if (top)
      answer = left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    else if (bottom)
      answer = left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    else if (left)
      answer = HTLEFT;
    else if (right)
      answer = HTRIGHT;
  }
  POINT client = screen;
  RECT client_rect = {};
  if (frameless_ && !zoomed) {
    // The whole window is client area (ClientArea), so the client point
    // comes from the window's rectangle.
    client = {ClampToInt(static_cast<int64_t>(screen.x) - rect.left),
              ClampToInt(static_cast<int64_t>(screen.y) - rect.top)};
    client_rect = {0, 0, ClampToInt(Width(rect)), ClampToInt(Height(rect))};
  } else {
    ScreenToClient(form_, &client);
    GetClientRect(form_, &client_rect);
  }
  if (IsBorderAnswer(answer) && InArea(kept_.non_border, client, client_rect)) answer = HTCLIENT;
  if (answer == HTCLIENT) {
    // A button the page draws in its title bar is the button.
    if (InButtonArea(kept_.maximize_button, client, client_rect)) return HTMAXBUTTON;
    if (InArea(kept_.system_menu_icon, client, client_rect)) return HTSYSMENU;
    if (InArea(kept_.title_bar, client, client_rect)) return HTCAPTION;
  }
  return answer;
}

bool ServedForm::OnPageButton(LPARAM point) const {
  kiv::Pair at = kiv::ReadPair(point);
  POINT client = {at.first, at.second};
  ScreenToClient(form_, &client);
  RECT client_rect = {};
  GetClientRect(form_, &client_rect);
  return InButtonArea(kept_.maximize_button, client, client_rect);
}

LRESULT ServedForm::MaximizedAdjustedBorderWidth() const {
  // The system places a maximised window with its sizing frame beyond the
  // work area: the widest part beyond it, which a frameless form takes off
  // its client area (with a pixel more where an auto-hide taskbar sits), and
  // which a page inside a framed one does not see.
  if (!IsZoomed(form_)) return 0;
  RECT rect = {};
  GetWindowRect(form_, &rect);
  RECT inside = MaximizedClientRect(rect);
  int64_t beyond = std::max({static_cast<int64_t>(inside.left) - rect.left, static_cast<int64_t>(inside.top) - rect.top,
                             static_cast<int64_t>(rect.right) - inside.right,
                             static_cast<int64_t>(rect.bottom) - inside.bottom, int64_t{0}});
  return ClampToInt(beyond);
}

}  // namespace host
}  // namespace kiv
