// user32: activation and focus: the active and the focus window of each
// thread and the foreground window, as Wine keeps them (win32u's input.c),
// apart from showing and placing windows (winpos.cc).
#include <algorithm>

#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

// A message sent to a window of the calling thread runs at once; one for a
// window of another thread is queued for it without waiting, as Wine tells
// another thread of a change of activation (SendNotifyMessageW).
void Notify(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return;
    if (record->thread_id != GetCurrentThreadId()) {
      auto sent = std::make_shared<SentMessage>();
      sent->window = window;
      sent->message = message;
      sent->wparam = wparam;
      sent->lparam = lparam;
      ThreadQueue& owner = QueueOf(record->thread_id);
      owner.sent.push_back(sent);
      owner.wake.notify_all();
      return;
    }
  }
  SendMessageW(window, message, wparam, lparam);
}

// Every top-level window of a thread, hidden ones too, in Z order.
std::vector<HWND> TopLevelWindowsOf(DWORD thread_id) {
  std::vector<HWND> windows;
  Lock lock(GetState().mutex);
  for (HWND top : GetState().top_level) {
    Window* record = FindWindowRecord(top);
    if (record != nullptr && record->thread_id == thread_id) windows.push_back(top);
  }
  return windows;
}

// The old and the new active window are told with WM_NCACTIVATE and
// WM_ACTIVATE, the old one first, each naming the other in lParam; the high
// word of WM_ACTIVATE's wParam tells whether the window is minimised. When
// activation passes from one thread to another (or to none, or from none),
// every top-level window of each hears WM_ACTIVATEAPP between the two, with
// the other thread's id.
void NotifyActivation(HWND previous, HWND next) {
  DWORD old_thread = previous != nullptr ? GetWindowThreadProcessId(previous, nullptr) : 0;
  DWORD new_thread = next != nullptr ? GetWindowThreadProcessId(next, nullptr) : 0;
  if (old_thread != 0) {
    Notify(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(next));
    Notify(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(previous) ? 1 : 0), reinterpret_cast<LPARAM>(next));
  }
  if (old_thread != new_thread) {
    if (old_thread != 0) {
      for (HWND each : TopLevelWindowsOf(old_thread)) Notify(each, WM_ACTIVATEAPP, FALSE, new_thread);
    }
    if (new_thread != 0) {
      for (HWND each : TopLevelWindowsOf(new_thread)) Notify(each, WM_ACTIVATEAPP, TRUE, old_thread);
    }
  }
  if (new_thread != 0 && IsWindow(next)) {
    Notify(next, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
    Notify(next, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(next) ? 1 : 0), reinterpret_cast<LPARAM>(previous));
  }
}

// Leaves a thread without an active window; the foreground goes with it when
// it was that thread's.
void Deactivate(DWORD thread_id) {
  HWND previous = nullptr;
  {
    Lock lock(GetState().mutex);
    ThreadQueue& queue = QueueOf(thread_id);
    previous = queue.active;
    queue.active = nullptr;
    Window* foreground = FindWindowRecord(GetState().foreground);
    if (foreground == nullptr || foreground->thread_id == thread_id) GetState().foreground = nullptr;
  }
  NotifyActivation(previous, nullptr);
  // Without an active window the calling thread keeps no focus either.
  if (previous != nullptr && thread_id == GetCurrentThreadId() && GetActiveWindow() == nullptr) SetFocus(nullptr);
}

// Gives the calling thread's focus to window (or none), telling the window
// losing it with WM_KILLFOCUS and the one gaining it with WM_SETFOCUS.
// Returns the previous focus.
HWND ChangeFocus(HWND window) {
  HWND previous = nullptr;
  {
    Lock lock(GetState().mutex);
    ThreadQueue& queue = QueueOf(GetCurrentThreadId());
    previous = queue.focus;
    queue.focus = window;
  }
  if (previous == window) return previous;
  if (previous != nullptr && IsWindow(previous)) {
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  if (window != nullptr && GetFocus() == window) {
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

}  // namespace

// Wine's activate_other_window: after the active window is hidden or while
// it is destroyed, a popup's owner becomes active when it can be (visible,
// enabled, not a child), else the first window below it in the Z order that
// can (minimised ones count), else the first such from the top; without one
// the thread has no active window.
void ActivateNext(HWND leaving) {
  HWND next = nullptr;
  DWORD thread_id = 0;
  DWORD next_thread_id = 0;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(leaving);
    if (record == nullptr) return;
    thread_id = record->thread_id;
    if (QueueOf(thread_id).active != leaving) return;
    const std::vector<HWND>& order = GetState().top_level;
    auto candidate = [&](HWND top) {
      Window* other = FindWindowRecord(top);
      return top != leaving && other != nullptr && (other->style & WS_VISIBLE) && !(other->style & WS_DISABLED) &&
             other->parent == nullptr;
    };
    HWND owner = (record->style & WS_POPUP) && record->owner != nullptr ? GetAncestor(record->owner, GA_ROOT) : nullptr;
    if (owner != nullptr && candidate(owner)) {
      next = owner;
    } else {
      auto below = std::find(order.begin(), order.end(), leaving);
      auto found = below == order.end() ? order.end() : std::find_if(below + 1, order.end(), candidate);
      if (found == order.end()) found = std::find_if(order.begin(), order.end(), candidate);
      if (found != order.end()) next = *found;
    }
    if (next != nullptr) next_thread_id = FindWindowRecord(next)->thread_id;
  }
  if (next == nullptr || next_thread_id != thread_id) Deactivate(thread_id);
  if (next != nullptr) Activate(next);
}

// Activation makes the root window the active window of its thread and the
// foreground window, and tells the old and the new active window. As in Wine,
// it leaves the Z order alone: windows rise through SetWindowPos and
// ShowWindow only.
void Activate(HWND window, bool focus) {
  HWND previous = nullptr;
  {
    Lock lock(GetState().mutex);
    if (FindWindowRecord(window) == nullptr) return;
    window = GetAncestor(window, GA_ROOT);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return;
    ThreadQueue& queue = QueueOf(record->thread_id);
    GetState().foreground = window;
    if (queue.active == window) return;
    previous = queue.active;
    queue.active = window;
  }
  NotifyActivation(previous, window);
  // The focus moves into the newly active window, minimised or not, unless
  // it is there already.
  if (!focus || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() || GetActiveWindow() != window) {
    return;
  }
  HWND current = GetFocus();
  if (current == nullptr || GetAncestor(current, GA_ROOT) != window) ChangeFocus(window);
}

void ForgetWindow(HWND window) {
  State& state = GetState();
  for (auto& entry : state.queues) {
    if (entry.second->active == window) entry.second->active = nullptr;
    if (entry.second->focus == window) entry.second->focus = nullptr;
  }
  if (state.foreground == window) state.foreground = nullptr;
}

}  // namespace win32model

extern "C" {

// GetActiveWindow: the active window of the calling thread's input queue.
HWND WINAPI GetActiveWindow(void) {
  Lock lock(GetState().mutex);
  return QueueOf(GetCurrentThreadId()).active;
}

// SetActiveWindow: returns the previous active window. Null deactivates; a
// child window changes nothing; a window of another thread fails with
// ERROR_ACCESS_DENIED. Hidden and disabled windows may be activated.
HWND WINAPI SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  if (window == nullptr) {
    Deactivate(GetCurrentThreadId());
    return previous;
  }
  {
    Lock lock(GetState().mutex);
    Window* record = RecordOrFail(window);
    if (record == nullptr) return nullptr;
    if (record->parent != nullptr) return previous;
    if (record->thread_id != GetCurrentThreadId()) {
      SetError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  Activate(window);
  return previous;
}

HWND WINAPI GetForegroundWindow(void) {
  Lock lock(GetState().mutex);
  return GetState().foreground;
}

// SetForegroundWindow, as Wine: any top-level window, hidden or disabled,
// becomes the foreground and its thread's active window; a window of another
// thread leaves the calling thread without an active window. The desktop
// clears the foreground; a child window or a handle that is no window fails.
BOOL WINAPI SetForegroundWindow(HWND window) {
  if (window != nullptr && window == GetDesktopWindow()) {
    Deactivate(GetCurrentThreadId());
    return TRUE;
  }
  DWORD thread_id = 0;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->parent != nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    thread_id = record->thread_id;
  }
  if (thread_id != GetCurrentThreadId()) Deactivate(GetCurrentThreadId());
  Activate(window);
  return TRUE;
}

HWND WINAPI GetFocus(void) {
  Lock lock(GetState().mutex);
  return QueueOf(GetCurrentThreadId()).focus;
}

// SetFocus: only to a window of the calling thread; its top-level window is
// activated first when it is not the active one. The window losing the focus
// gets WM_KILLFOCUS, the one gaining it WM_SETFOCUS. Returns the previous
// focus.
HWND WINAPI SetFocus(HWND window) {
  if (window != nullptr) {
    HWND inactive_root = nullptr;
    {
      Lock lock(GetState().mutex);
      Window* record = RecordOrFail(window);
      if (record == nullptr) return nullptr;
      if (record->thread_id != GetCurrentThreadId()) return nullptr;
      // A minimised or disabled window, or one inside such, takes no focus.
      for (Window* each = record; each != nullptr; each = FindWindowRecord(each->parent)) {
        if (each->style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
      }
      HWND root = GetAncestor(window, GA_ROOT);
      if (QueueOf(GetCurrentThreadId()).active != root) inactive_root = root;
    }
    if (inactive_root != nullptr) Activate(inactive_root, false);
    if (!IsWindow(window)) return nullptr;
  }
  return ChangeFocus(window);
}

}  // extern "C"
