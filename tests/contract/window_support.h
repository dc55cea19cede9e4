// Helpers for the tests of window placement, activation and monitors, on the
// model and under Wine alike.
#ifndef KIV_TESTS_CONTRACT_WINDOW_SUPPORT_H_
#define KIV_TESTS_CONTRACT_WINDOW_SUPPORT_H_

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace kiv_test {

// A rectangle as its four edges, so that tests compare and print it whole.
using Edges = std::array<long, 4>;

inline Edges EdgesOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A window's client area in screen coordinates.
inline RECT ClientOnScreen(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

inline Edges WindowEdges(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return EdgesOf(rect);
}

inline WINDOWPLACEMENT PlacementOf(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  GetWindowPlacement(window, &placement);
  return placement;
}

// The given windows in Z order, top first; every other window is left out.
inline std::vector<HWND> ZOrderOf(const std::vector<HWND>& windows) {
  std::vector<HWND> order;
  for (HWND each = GetTopWindow(nullptr); each != nullptr; each = GetWindow(each, GW_HWNDNEXT)) {
    if (std::find(windows.begin(), windows.end(), each) != windows.end()) order.push_back(each);
  }
  return order;
}

// Wine carries a change of foreground to another thread by message, so a
// test waits (pumping this thread's messages) until `done` holds, at most two
// seconds; the model has it at once.
template <class Condition>
bool Eventually(Condition done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
  return done();
}

// The primary monitor, which holds the origin.
inline MONITORINFO PrimaryMonitor() {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info;
}

// A top-level window owned by a thread of its own, which runs a message loop
// until the object goes; `procedure` runs on that thread.
class WindowThread {
 public:
  WindowThread(WNDPROC procedure, DWORD style, RECT rect = {100, 100, 500, 400}) {
    thread_ = std::thread([this, procedure, style, rect] {
      static std::atomic<int> serial{0};
      wchar_t name[64];
      swprintf(name, 64, L"KivWindowThread%lu_%d", static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
      WNDCLASSEXW window_class = {};
      window_class.cbSize = sizeof window_class;
      window_class.lpfnWndProc = procedure;
      window_class.lpszClassName = name;
      RegisterClassExW(&window_class);
      HWND window = CreateWindowExW(0, name, L"kiv test", style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
      thread_id_ = GetCurrentThreadId();
      window_ = window;
      ready_ = true;
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      DestroyWindow(window);
      UnregisterClassW(name, nullptr);
    });
    while (!ready_) Sleep(1);
  }
  ~WindowThread() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND window() const { return window_; }

 private:
  std::thread thread_;
  std::atomic<bool> ready_{false};
  std::atomic<DWORD> thread_id_{0};
  std::atomic<HWND> window_{nullptr};
};

}  // namespace kiv_test

#endif  // KIV_TESTS_CONTRACT_WINDOW_SUPPORT_H_
