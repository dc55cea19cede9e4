// user32: showing, placing and activating windows (ShowWindow, SetWindowPos,
// placement, rectangles, activation, focus, enabling, layered attributes).
#include <algorithm>

#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

constexpr int kMinimizedX = -32000;
constexpr int kMinimizedY = -32000;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 28;

std::vector<HWND>* Siblings(const Window& window) {
  if (window.parent == nullptr) return &GetState().top_level;
  Window* parent = FindWindowRecord(window.parent);
  return parent == nullptr ? nullptr : &parent->children;
}

bool IsTopMost(HWND window) {
  Window* record = FindWindowRecord(window);
  return record != nullptr && (record->ex_style & WS_EX_TOPMOST) != 0;
}

// Moves the window within its siblings' Z order as SetWindowPos's
// insert-after argument says, keeping top-most windows above the rest.
void Reorder(Window& window, HWND insert_after) {
  std::vector<HWND>* siblings = Siblings(window);
  if (siblings == nullptr) return;
  bool top_level = window.parent == nullptr;
  if (top_level && insert_after == HWND_TOPMOST) window.ex_style |= WS_EX_TOPMOST;
  if (top_level && (insert_after == HWND_NOTOPMOST || insert_after == HWND_BOTTOM)) {
    window.ex_style &= ~WS_EX_TOPMOST;
  }
  siblings->erase(std::remove(siblings->begin(), siblings->end(), window.handle), siblings->end());
  auto position = siblings->begin();
  if (insert_after == HWND_BOTTOM) {
    position = siblings->end();
  } else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    if (top_level && !(window.ex_style & WS_EX_TOPMOST)) {
      while (position != siblings->end() && IsTopMost(*position)) ++position;
    }
  } else {
    auto after = std::find(siblings->begin(), siblings->end(), insert_after);
    position = after == siblings->end() ? siblings->begin() : after + 1;
    if (top_level && !(window.ex_style & WS_EX_TOPMOST)) {
      while (position != siblings->end() && IsTopMost(*position)) ++position;
    }
  }
  siblings->insert(position, window.handle);
}

// The default limits and maximised placement that DefWindowProcW would put in
// WM_GETMINMAXINFO, then the window's own answer.
MINMAXINFO MinMaxInfo(HWND window) {
  MINMAXINFO info = {};
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return info;
    const Monitor& monitor = NearestMonitor(ScreenRect(*record));
    RECT insets = FrameInsets(record->style, record->ex_style);
    int border = insets.left;
    info.ptMaxSize = {monitor.work.right - monitor.work.left + 2 * border,
                      monitor.work.bottom - monitor.work.top + 2 * border};
    info.ptMaxPosition = {-border, -border};
    info.ptMinTrackSize = {(record->style & WS_THICKFRAME) ? 112 : 0, (record->style & WS_CAPTION) ? 27 : 0};
    info.ptMaxTrackSize = {monitor.monitor.right - monitor.monitor.left + 2 * border + 12,
                           monitor.monitor.bottom - monitor.monitor.top + 2 * border + 12};
  }
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

// One change of place, size, Z order or visibility, with its notifications.
BOOL ApplyPosition(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS position = {window, insert_after, x, y, cx, cy, flags};
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (flags & SWP_NOMOVE) {
      position.x = record->rect.left;
      position.y = record->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      position.cx = record->rect.right - record->rect.left;
      position.cy = record->rect.bottom - record->rect.top;
    }
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  }
  bool activate = false;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return FALSE;
    if (cx < 0) position.cx = 0;
    if (cy < 0) position.cy = 0;
    record->rect = {position.x, position.y, position.x + position.cx, position.y + position.cy};
    if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) record->normal_rect = record->rect;
    if (!(flags & SWP_NOZORDER)) Reorder(*record, insert_after);
    if (flags & SWP_SHOWWINDOW) record->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) record->style &= ~WS_VISIBLE;
    activate = !(flags & SWP_NOACTIVATE) && record->parent == nullptr && (record->style & WS_VISIBLE);
  }
  if (activate) Activate(window);
  SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  return TRUE;
}

// After a window is hidden, minimised or destroyed, the next visible top-level
// window of the same thread becomes active, as Windows does.
void ActivateNext(HWND leaving) {
  HWND next = nullptr;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(leaving);
    if (record == nullptr) return;
    ThreadQueue& queue = QueueOf(record->thread_id);
    if (queue.active != leaving) return;
    for (HWND top : GetState().top_level) {
      Window* other = FindWindowRecord(top);
      if (top != leaving && other != nullptr && other->thread_id == record->thread_id &&
          (other->style & WS_VISIBLE) && !(other->style & (WS_MINIMIZE | WS_DISABLED))) {
        next = top;
        break;
      }
    }
    if (next == nullptr) {
      queue.active = nullptr;
      if (queue.focus == leaving || IsChild(leaving, queue.focus)) queue.focus = nullptr;
      if (GetState().foreground == leaving) GetState().foreground = nullptr;
    }
  }
  if (next != nullptr) Activate(next);
}

}  // namespace

RECT FrameInsets(DWORD style, DWORD) {
  int border = 0;
  if (style & WS_THICKFRAME) {
    border = 4;
  } else if (style & WS_DLGFRAME) {
    border = 3;
  } else if (style & WS_BORDER) {
    border = 1;
  }
  int caption = (style & WS_CAPTION) == WS_CAPTION ? 18 : 0;
  return {border, border + caption, border, border};
}

POINT ClientOrigin(const Window& window) {
  RECT screen = ScreenRect(window);
  RECT insets = FrameInsets(window.style, window.ex_style);
  return {screen.left + insets.left, screen.top + insets.top};
}

// Activation moves the root window to the top of its band and tells the old
// and the new active window.
void Activate(HWND window) {
  HWND previous = nullptr;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return;
    window = GetAncestor(window, GA_ROOT);
    record = FindWindowRecord(window);
    ThreadQueue& queue = QueueOf(record->thread_id);
    GetState().foreground = window;
    if (queue.active == window) return;
    previous = queue.active;
    queue.active = window;
    Reorder(*record, HWND_TOP);
  }
  if (previous != nullptr && IsWindow(previous)) {
    SendMessageW(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  }
  SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
  SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void ForgetWindow(HWND window) {
  State& state = GetState();
  for (auto& entry : state.queues) {
    if (entry.second->active == window) entry.second->active = nullptr;
    if (entry.second->focus == window) entry.second->focus = nullptr;
  }
  if (state.foreground == window) state.foreground = nullptr;
}

void DefaultWindowPosChanging(HWND window, WINDOWPOS* position) {
  if (position == nullptr || (position->flags & SWP_NOSIZE)) return;
  DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO info = MinMaxInfo(window);
    if (!(style & WS_MAXIMIZE)) {
      position->cx = std::max<int>(info.ptMinTrackSize.x, std::min<int>(position->cx, info.ptMaxTrackSize.x));
      position->cy = std::max<int>(info.ptMinTrackSize.y, std::min<int>(position->cy, info.ptMaxTrackSize.y));
    }
  }
}

void DefaultWindowPosChanged(HWND window, const WINDOWPOS* position) {
  if (position == nullptr) return;
  if (!(position->flags & SWP_NOMOVE)) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HWND parent = GetAncestor(window, GA_PARENT);
    if (parent != nullptr && parent != GetDesktopWindow()) ScreenToClient(parent, &origin);
    SendMessageW(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (!(position->flags & SWP_NOSIZE)) {
    RECT client = {};
    GetClientRect(window, &client);
    WPARAM kind = IsIconic(window) ? SIZE_MINIMIZED : IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageW(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
}

}  // namespace win32model

extern "C" {

// ShowWindow: returns whether the window was visible before. Showing a
// top-level window activates it unless the command says otherwise.
BOOL WINAPI ShowWindow(HWND window, int command) {
  DWORD style = 0;
  RECT normal = {};
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    style = record->style;
    normal = record->normal_rect;
  }
  bool was_visible = (style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    if (!was_visible) return FALSE;
    SendMessageW(window, WM_SHOWWINDOW, FALSE, 0);
    ApplyPosition(window, nullptr, 0, 0, 0, 0,
                  SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ActivateNext(window);
    return TRUE;
  }

  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                  command != SW_MINIMIZE;
  UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED | (activate ? 0 : SWP_NOACTIVATE);
  RECT target = {};
  bool place = false;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    switch (command) {
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
        if (!(record->style & WS_MINIMIZE)) {
          record->restore_maximized = (record->style & WS_MAXIMIZE) != 0;
          record->style = (record->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
          target = {kMinimizedX, kMinimizedY, kMinimizedX + kMinimizedWidth, kMinimizedY + kMinimizedHeight};
          place = true;
        }
        break;
      case SW_SHOWMAXIMIZED:
        if (!(record->style & WS_MAXIMIZE)) {
          record->style = (record->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
          place = true;  // the target comes from WM_GETMINMAXINFO below
        }
        break;
      case SW_RESTORE:
        if (record->style & WS_MINIMIZE) {
          record->style &= ~WS_MINIMIZE;
          if (record->restore_maximized) {
            record->style |= WS_MAXIMIZE;
          } else {
            target = normal;
          }
          place = true;
        } else if (record->style & WS_MAXIMIZE) {
          record->style &= ~WS_MAXIMIZE;
          target = normal;
          place = true;
        }
        break;
      case SW_SHOWNORMAL:
      case SW_SHOWNOACTIVATE:
      case SW_SHOWDEFAULT:
        if (record->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
          record->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
          target = normal;
          place = true;
        }
        break;
      default:  // SW_SHOW, SW_SHOWNA: as it is
        break;
    }
  }
  if (place && IsZoomed(window)) {
    MINMAXINFO info = MinMaxInfo(window);
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return was_visible;
    const Monitor& monitor = NearestMonitor(record->normal_rect);
    target = {monitor.work.left + info.ptMaxPosition.x, monitor.work.top + info.ptMaxPosition.y,
              monitor.work.left + info.ptMaxPosition.x + info.ptMaxSize.x,
              monitor.work.top + info.ptMaxPosition.y + info.ptMaxSize.y};
  }
  if (!was_visible) SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
  if (place) {
    ApplyPosition(window, nullptr, target.left, target.top, target.right - target.left,
                  target.bottom - target.top, flags | SWP_NOSENDCHANGING);
  } else {
    ApplyPosition(window, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (IsIconic(window) && !activate) ActivateNext(window);
  return was_visible;
}

BOOL WINAPI UpdateWindow(HWND window) {
  if (!IsWindow(window)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;  // nothing to paint without a display
}

// IsWindowVisible: WS_VISIBLE on the window and every ancestor.
BOOL WINAPI IsWindowVisible(HWND window) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  while (record != nullptr) {
    if (!(record->style & WS_VISIBLE)) return FALSE;
    if (record->parent == nullptr) return TRUE;
    record = FindWindowRecord(record->parent);
  }
  return FALSE;
}

BOOL WINAPI IsIconic(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZE) != 0; }
BOOL WINAPI IsZoomed(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) != 0; }

// SetWindowPos: HWND_TOPMOST and HWND_NOTOPMOST set and clear WS_EX_TOPMOST;
// without SWP_NOACTIVATE a visible top-level window is activated.
BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  return ApplyPosition(window, insert_after, x, y, cx, cy, flags);
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  return ApplyPosition(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// GetWindowPlacement: the show command follows the minimised and maximised
// states (a hidden window reads SW_SHOWNORMAL); the normal rectangle is kept.
BOOL WINAPI GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || placement == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  placement->flags = (record->style & WS_MINIMIZE) && record->restore_maximized ? 2 : 0;  // WPF_RESTORETOMAXIMIZED
  placement->showCmd = (record->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (record->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  placement->rcNormalPosition = record->normal_rect;
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || rect == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = ScreenRect(*record);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || rect == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT insets = FrameInsets(record->style, record->ex_style);
  int width = record->rect.right - record->rect.left - insets.left - insets.right;
  int height = record->rect.bottom - record->rect.top - insets.top - insets.bottom;
  *rect = {0, 0, std::max(width, 0), std::max(height, 0)};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || point == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT origin = ClientOrigin(*record);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || point == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT origin = ClientOrigin(*record);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// GetActiveWindow: the active window of the calling thread's input queue.
HWND WINAPI GetActiveWindow(void) {
  Lock lock(GetState().mutex);
  return QueueOf(GetCurrentThreadId()).active;
}

// SetActiveWindow: only for a top-level window of the calling thread; returns
// the previous active window.
HWND WINAPI SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (record->thread_id != GetCurrentThreadId()) return nullptr;
  }
  Activate(window);
  return previous;
}

HWND WINAPI GetForegroundWindow(void) {
  Lock lock(GetState().mutex);
  return GetState().foreground;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  if (!IsWindow(window) || window == GetDesktopWindow()) return FALSE;
  Activate(window);
  return TRUE;
}

HWND WINAPI GetFocus(void) {
  Lock lock(GetState().mutex);
  return QueueOf(GetCurrentThreadId()).focus;
}

HWND WINAPI SetFocus(HWND window) {
  Lock lock(GetState().mutex);
  ThreadQueue& queue = QueueOf(GetCurrentThreadId());
  HWND previous = queue.focus;
  if (window == nullptr) {
    queue.focus = nullptr;
    return previous;
  }
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (record->thread_id != GetCurrentThreadId()) return nullptr;
  queue.focus = window;
  return previous;
}

// EnableWindow: returns nonzero when the window was disabled before; sends
// WM_ENABLE when the state changes.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  bool was_disabled = false;
  bool changed = false;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    was_disabled = (record->style & WS_DISABLED) != 0;
    changed = was_disabled == (enable != FALSE);
    if (enable) {
      record->style &= ~WS_DISABLED;
    } else {
      record->style |= WS_DISABLED;
    }
  }
  if (changed) SendMessageW(window, WM_ENABLE, enable != FALSE, 0);
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return (record->style & WS_DISABLED) == 0;
}

// SetLayeredWindowAttributes: only for a window with WS_EX_LAYERED.
BOOL WINAPI SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || !(record->ex_style & WS_EX_LAYERED)) {
    SetError(record == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  record->layered_key = key;
  record->layered_alpha = alpha;
  record->layered_flags = flags;
  return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr || !(record->ex_style & WS_EX_LAYERED) || record->layered_flags == 0) {
    SetError(record == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key != nullptr) *key = record->layered_key;
  if (alpha != nullptr) *alpha = record->layered_alpha;
  if (flags != nullptr) *flags = record->layered_flags;
  return TRUE;
}

}  // extern "C"
