// user32: sending, posting and dispatching messages, the per-thread queues,
// and DefWindowProcW.
#include <algorithm>
#include <cstring>

#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

thread_local int lock_depth = 0;
// How many messages that other threads sent this one are running on it.
thread_local int receiving = 0;

// Runs the window's procedure on the calling thread, without the lock.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC procedure = nullptr;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    procedure = record->procedure;
  }
  Unlocked unlocked;
  if (procedure == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return procedure(window, message, wparam, lparam);
}

// Runs every message other threads have sent to this thread. Called with the
// lock held once (by `held`), as the waits below hold it.
void RunIncoming(ThreadQueue& queue, std::unique_lock<std::recursive_mutex>& held) {
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> incoming = queue.sent.front();
    queue.sent.pop_front();
    held.unlock();
    ++receiving;
    LRESULT result = CallProcedure(incoming->window, incoming->message, incoming->wparam, incoming->lparam);
    --receiving;
    held.lock();
    incoming->result = result;
    incoming->done = true;
    if (incoming->reply != nullptr) incoming->reply->notify_all();
  }
}

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool MatchesWindow(HWND filter, HWND target) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return target == nullptr;
  return target == filter || IsChild(filter, target);
}

// Takes the first posted message that passes the filter; WM_QUIT comes when
// nothing else is waiting.
bool TakeMessage(ThreadQueue& queue, LPMSG out, HWND window, UINT first, UINT last, bool remove) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (MatchesWindow(window, it->hwnd) && InRange(it->message, first, last)) {
      if (out != nullptr) *out = *it;
      if (remove) queue.posted.erase(it);
      return true;
    }
  }
  if (queue.quit_posted && InRange(WM_QUIT, first, last)) {
    if (out != nullptr) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(queue.quit_code);
    }
    if (remove) queue.quit_posted = false;
    return true;
  }
  return false;
}

BOOL Post(DWORD thread_id, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ThreadQueue& queue = QueueOf(thread_id);
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  msg.time = GetTickCount();
  queue.posted.push_back(msg);
  queue.wake.notify_all();
  return TRUE;
}

// HWND_BROADCAST and (HWND)-1 address every top-level window, as Wine reads
// them for sending and posting. Only the system's messages and registered
// ones travel that way; one in the WM_USER range reaches no window, and the
// call succeeds all the same.
bool IsBroadcast(HWND window) {
  return window == HWND_BROADCAST || window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
}

bool IsBroadcastable(UINT message) { return message < WM_USER || message >= 0xC000; }

std::vector<HWND> BroadcastTargets(UINT message) {
  Lock lock(GetState().mutex);
  if (!IsBroadcastable(message)) return {};
  return GetState().top_level;
}

}  // namespace

Lock::Lock(std::recursive_mutex& mutex) {
  mutex.lock();
  ++lock_depth;
}

Lock::~Lock() {
  --lock_depth;
  GetState().mutex.unlock();
}

Unlocked::Unlocked() : depth_(lock_depth) {
  for (int i = 0; i < depth_; ++i) {
    --lock_depth;
    GetState().mutex.unlock();
  }
}

Unlocked::~Unlocked() {
  for (int i = 0; i < depth_; ++i) {
    GetState().mutex.lock();
    ++lock_depth;
  }
}

// A send to a window of another thread waits, as Windows does, until the
// owner thread runs it; meanwhile this thread answers what is sent to it.
LRESULT Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const DWORD self = GetCurrentThreadId();
  DWORD owner = 0;
  WNDPROC procedure = nullptr;
  {
    Lock lock(GetState().mutex);
    Window* record = FindWindowRecord(window);
    if (record == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    owner = record->thread_id;
    procedure = record->procedure;
  }
  // On the owner's thread the procedure runs at once, found in the same look
  // at the window table. A window of the system's thread (the parent of
  // message-only windows) answers on the sender's.
  if (owner == self || owner == kSystemThreadId) {
    Unlocked unlocked;
    if (procedure == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return procedure(window, message, wparam, lparam);
  }

  Unlocked unlocked;
  std::unique_lock<std::recursive_mutex> held(GetState().mutex);
  ThreadQueue& mine = QueueOf(self);
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wparam = wparam;
  sent->lparam = lparam;
  sent->reply = &mine.wake;
  ThreadQueue& target = QueueOf(owner);
  target.sent.push_back(sent);
  target.wake.notify_all();
  while (!sent->done) {
    RunIncoming(mine, held);
    if (sent->done) break;
    mine.wake.wait(held);
  }
  return sent->result;
}

}  // namespace win32model

extern "C" {

// SendMessageW: the window procedure's answer; 0 for a handle that is no window.
// A broadcast runs in every top-level window in turn and answers 1.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (IsBroadcast(window)) {
    for (HWND target : BroadcastTargets(message)) Dispatch(target, message, wparam, lparam);
    return 1;
  }
  return Dispatch(window, message, wparam, lparam);
}

// InSendMessage: whether the calling thread runs a message that another
// thread sent it; what it calls from there runs within that message too, as
// Wine keeps the received message until its answer.
BOOL WINAPI InSendMessage(void) { return receiving > 0; }

LRESULT WINAPI CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (procedure == nullptr) return 0;
  return procedure(window, message, wparam, lparam);
}

// PostMessageW: queued for the window's thread; a null window posts a thread
// message to the calling thread; a broadcast is queued for every top-level
// window.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Lock lock(GetState().mutex);
  if (IsBroadcast(window)) {
    for (HWND target : BroadcastTargets(message)) PostMessageW(target, message, wparam, lparam);
    return TRUE;
  }
  if (window == nullptr) return Post(GetCurrentThreadId(), nullptr, message, wparam, lparam);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // No thread would ever read what is posted to a window of the system's.
  if (record->thread_id == kSystemThreadId) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return Post(record->thread_id, window, message, wparam, lparam);
}

BOOL WINAPI PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  Lock lock(GetState().mutex);
  return Post(thread_id, nullptr, message, wparam, lparam);
}

// PeekMessageW: answers sent messages first, then looks at the posted ones.
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  Unlocked unlocked;
  std::unique_lock<std::recursive_mutex> held(GetState().mutex);
  ThreadQueue& queue = QueueOf(GetCurrentThreadId());
  RunIncoming(queue, held);
  return TakeMessage(queue, message, window, first, last, (remove & PM_REMOVE) != 0);
}

// GetMessageW: waits for a message; 0 for WM_QUIT.
BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
  Unlocked unlocked;
  std::unique_lock<std::recursive_mutex> held(GetState().mutex);
  ThreadQueue& queue = QueueOf(GetCurrentThreadId());
  MSG taken = {};
  for (;;) {
    RunIncoming(queue, held);
    if (TakeMessage(queue, &taken, window, first, last, true)) break;
    queue.wake.wait(held);
  }
  if (message != nullptr) *message = taken;
  return taken.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageW(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  return Dispatch(message->hwnd, message->message, message->wParam, message->lParam);
}

void WINAPI PostQuitMessage(int exit_code) {
  Lock lock(GetState().mutex);
  ThreadQueue& queue = QueueOf(GetCurrentThreadId());
  queue.quit_posted = true;
  queue.quit_code = exit_code;
  queue.wake.notify_all();
}

// DefWindowProcW: the default answers the project's windows rely on.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      if (record != nullptr && create != nullptr && create->lpszName != nullptr) {
        record->title = create->lpszName;
      }
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETTEXT: {
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      if (record == nullptr) return FALSE;
      const wchar_t* text = reinterpret_cast<const wchar_t*>(lparam);
      record->title = text != nullptr ? text : L"";
      return TRUE;
    }
    case WM_GETTEXT: {
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      auto* buffer = reinterpret_cast<wchar_t*>(lparam);
      if (record == nullptr || buffer == nullptr || wparam == 0) return 0;
      size_t count = std::min<size_t>(record->title.size(), wparam - 1);
      record->title.copy(buffer, count);
      buffer[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      return record == nullptr ? 0 : static_cast<LRESULT>(record->title.size());
    }
    case WM_SYSCOMMAND:
      // A disabled window carries out no system command.
      if (!IsWindowEnabled(window)) return 0;
      switch (wparam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
        case SC_CLOSE: SendMessageW(window, WM_CLOSE, 0, 0); break;
        default: break;  // SC_MOVE and SC_SIZE start a modal loop nobody drives here
      }
      return 0;
    case WM_SETICON: {
      // Returns the previous icon of that kind; ICON_SMALL2 (or any other
      // kind) sets nothing and returns 0.
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      if (record == nullptr) return 0;
      HICON icon = reinterpret_cast<HICON>(lparam);
      HICON previous = nullptr;
      if (wparam == ICON_BIG) {
        previous = record->big_icon;
        record->big_icon = icon;
      } else if (wparam == ICON_SMALL) {
        previous = record->small_icon;
        record->small_icon = icon;
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
      // ICON_SMALL2 falls back on the big icon when there is no small one
      // (Wine hands out a small copy of it instead).
      Lock lock(GetState().mutex);
      Window* record = FindWindowRecord(window);
      if (record == nullptr) return 0;
      if (wparam == ICON_BIG) return reinterpret_cast<LRESULT>(record->big_icon);
      if (wparam == ICON_SMALL) return reinterpret_cast<LRESULT>(record->small_icon);
      if (wparam == ICON_SMALL2) {
        return reinterpret_cast<LRESULT>(record->small_icon != nullptr ? record->small_icon : record->big_icon);
      }
      return 0;
    }
    case WM_NCHITTEST: {
      POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      RECT rect = {};
      RECT client = {};
      if (!GetWindowRect(window, &rect)) return HTNOWHERE;
      if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) {
        return HTNOWHERE;
      }
      GetClientRect(window, &client);
      POINT origin = {0, 0};
      ClientToScreen(window, &origin);
      if (point.x >= origin.x && point.x < origin.x + client.right && point.y >= origin.y &&
          point.y < origin.y + client.bottom) {
        return HTCLIENT;
      }
      return point.y < origin.y ? HTCAPTION : HTBORDER;
    }
    case WM_NCCALCSIZE:
      // lParam is the rectangle itself, or (wParam TRUE) the parameters
      // whose first rectangle it is.
      DefaultNcCalcSize(window, reinterpret_cast<RECT*>(lparam));
      return 0;
    case WM_QUERYOPEN: return TRUE;
    case WM_WINDOWPOSCHANGING: DefaultWindowPosChanging(window, reinterpret_cast<WINDOWPOS*>(lparam)); return 0;
    case WM_WINDOWPOSCHANGED: DefaultWindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lparam)); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_CANCELMODE:
      // Ends menu tracking and mouse capture; the model has neither going on,
      // since TrackPopupMenu returns at once and nothing captures the mouse.
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(window);
      return 0;
    default: return 0;
  }
}

}  // extern "C"
