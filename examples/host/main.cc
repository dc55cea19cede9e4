// A minimal Win32 host of kiv: the four windows a CEF host has (the main
// window, the browser window, and the two windows Chromium makes inside it),
// kiv::host attached to them, and a message loop that serves the form
// messages of other processes (the page processes of a real host) until the
// form is closed.
//
//   example_host [--frameless] [--timeout=MS]
//
// Prints "example_host pid=... form=0x..." once it serves; exits 0 when the
// form was closed (kiv.terminate(), for one), 3 when the time ran out.
#include <kiv.h>
#include <kiv/host.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The host's own window procedure: it keeps each window's child filling it;
// kiv::host, in front of it, answers the form messages.
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) {
    HWND child = GetWindow(window, GW_CHILD);
    RECT client = {};
    GetClientRect(window, &client);
    if (child != nullptr) MoveWindow(child, 0, 0, client.right, client.bottom, TRUE);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND Create(const wchar_t* class_name, DWORD style, HWND parent) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &HostProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = class_name;
  RegisterClassExW(&window_class);
  RECT area = {0, 0, 800, 600};
  if (parent != nullptr) GetClientRect(parent, &area);
  int x = parent != nullptr ? 0 : 100;
  return CreateWindowExW(0, class_name, L"example host", style, x, x, area.right, area.bottom, parent, nullptr,
                         window_class.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bool frameless = false;
  unsigned long timeout_ms = 60000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frameless") == 0) frameless = true;
    if (std::strncmp(argv[i], "--timeout=", 10) == 0) timeout_ms = std::strtoul(argv[i] + 10, nullptr, 10);
  }
  // The library's settings come from the host's command line before any page
  // runs; this host's pages would run in other processes.
  kiv::SetSingleProcess(false);

  const int pid = static_cast<int>(GetCurrentProcessId());
  wchar_t main_class[64], browser_class[64];
  lstrcpynW(main_class, kiv::GetMainWindowClassName(pid), 64);
  lstrcpynW(browser_class, kiv::GetBrowserWindowClassName(pid), 64);
  // Caption and sizing frame stay in the styles of a frameless form too:
  // kiv::host takes the frame away, and the system still maximises and snaps it.
  HWND form = Create(main_class, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr);
  HWND browser = Create(browser_class, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, form);
  if (!kiv::host::Attach(form, browser, nullptr)) return 2;
  if (frameless) kiv::host::SetFrameless(form, true);

  // Chromium makes these two once the browser exists (CEF tells the host in
  // CefLifeSpanHandler::OnAfterCreated); then the renderer joins the form.
  HWND widget = Create(L"Chrome_WidgetWin_0", WS_CHILD | WS_VISIBLE, browser);
  HWND renderer = Create(L"Chrome_RenderWidgetHostHWND", WS_CHILD | WS_VISIBLE | WS_SYSMENU, widget);
  if (!kiv::host::Attach(form, browser, renderer)) return 2;
  ShowWindow(form, SW_SHOWNORMAL);

  std::printf("example_host pid=%d form=0x%lX renderer=0x%lX\n", pid,
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(form)),
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(renderer)));
  std::fflush(stdout);

  // Messages sent from other processes are answered while the thread looks
  // at its queue.
  const DWORD start = GetTickCount();
  while (IsWindow(form)) {
    if (GetTickCount() - start >= timeout_ms) return 3;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(1);
  }
  return 0;
}
