#include "kiv-host/modal_deadline.h"

#include <chrono>

namespace page_host {

ModalDeadline::ModalDeadline(HWND form, unsigned long timeout_ms)
    : watcher_(&ModalDeadline::Watch, this, form, GetCurrentThreadId(), timeout_ms) {}

ModalDeadline::~ModalDeadline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  watcher_.join();
}

void ModalDeadline::Watch(HWND form, DWORD thread_id, unsigned long timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done_; })) return;
  // Loops may nest (a menu inside a menu): one Escape each, until the thread
  // is back.
  do {
    PostMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(form, WM_KEYUP, VK_ESCAPE, 0);
    PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
  } while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
}

}  // namespace page_host
