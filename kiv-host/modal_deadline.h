// A deadline that holds inside the modal loops the system runs within a
// message: moving or sizing a window (SC_MOVE, SC_SIZE) and tracking a menu
// (SC_KEYMENU, TrackPopupMenu) each take over the thread until the user ends
// them, and any process can start one by sending WM_SYSCOMMAND.
#ifndef KIV_KIV_HOST_MODAL_DEADLINE_H_
#define KIV_KIV_HOST_MODAL_DEADLINE_H_

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace page_host {

class ModalDeadline {
 public:
  // From timeout_ms on, until it is destroyed, ends every modal loop of the
  // calling thread as the user would, with Escape (and WM_QUIT, which the
  // system's loops take as their end too), so that the thread comes back to
  // its own loop and sees the time.
  ModalDeadline(HWND form, unsigned long timeout_ms);
  ~ModalDeadline();
  ModalDeadline(const ModalDeadline&) = delete;
  ModalDeadline& operator=(const ModalDeadline&) = delete;

 private:
  void Watch(HWND form, DWORD thread_id, unsigned long timeout_ms);

  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace page_host

#endif  // KIV_KIV_HOST_MODAL_DEADLINE_H_
