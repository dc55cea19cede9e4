// The four windows a host registers under its process's id, as the lookups of
// SetupKivObject find them: the main window (top-level), the browser window
// in it, the widget window and the renderer window.
#ifndef KIV_BENCH_HOST_WINDOWS_H_
#define KIV_BENCH_HOST_WINDOWS_H_

#include <windows.h>

namespace kiv_bench {

// Each window's class gets procedure; returns the main window.
inline HWND CreateHostWindows(DWORD process_id, WNDPROC procedure) {
  wchar_t main_class[32];
  wchar_t browser_class[40];
  wsprintfW(main_class, L"KIVCLIENT%X", process_id);
  wsprintfW(browser_class, L"CefBrowserWindow%X", process_id);
  const wchar_t* classes[] = {main_class, browser_class, L"Chrome_WidgetWin_0", L"Chrome_RenderWidgetHostHWND"};
  HWND main_window = nullptr;
  HWND parent = nullptr;
  for (const wchar_t* name : classes) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = name;
    RegisterClassExW(&window_class);  // the last two classes may be there already
    HWND window = CreateWindowExW(0, name, L"", parent == nullptr ? WS_OVERLAPPEDWINDOW : WS_CHILD, 0, 0, 800, 600,
                                  parent, nullptr, nullptr, nullptr);
    if (main_window == nullptr) main_window = window;
    parent = window;
  }
  return main_window;
}

}  // namespace kiv_bench

#endif  // KIV_BENCH_HOST_WINDOWS_H_
