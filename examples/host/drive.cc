// Drives example_host from another process, as a page process of a real host
// drives its main process: through kiv's operations alone. Windows only (the
// Win32 model's windows never leave their process).
//
//   drive_example_host [--frameless]      (example_host.exe beside it)
//
// Exits 0 when every answer is what kiv::host gives; prints what differed.
#include <kiv.h>

#include <cstdio>
#include <string>

#include "form/protocol.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  const bool frameless = argc > 1 && std::string(argv[1]) == "--frameless";
  char own[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, own, MAX_PATH);
  std::string program(own);
  program.resize(program.find_last_of("\\/") + 1);
  program += "example_host.exe";
  std::string command = "\"" + program + "\" --timeout=30000" + (frameless ? " --frameless" : "");
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("FAIL cannot start %s\n", program.c_str());
    return 1;
  }
  // The host serves once its renderer window, made last, can be found.
  HWND form = nullptr, browser = nullptr, renderer = nullptr;
  for (int i = 0; i < 1000 && renderer == nullptr; ++i, Sleep(10)) {
    form = kiv::GetMainWindowHandle(process.dwProcessId);
    browser = kiv::GetBrowserWindowHandle(form, static_cast<int>(process.dwProcessId));
    renderer = kiv::GetRendererWindowHandle(kiv::GetWidgetWindowHandle(browser));
  }
  Expect(renderer != nullptr, "the host's four windows are found");
  if (renderer != nullptr) {
    SIZE size = kiv::SizeTo(form, 700, 500, true);
    Expect(size.cx == 700 && size.cy == 500, "SizeTo(700, 500)");
    kiv::SetMinWidth(browser, 720);
    Expect(kiv::GetMinWidth(browser) == 720 && kiv::GetSize(form).cx == 720, "SetMinWidth(720) applies at once");
    Expect(kiv::GetTransparency(form) < 0 && kiv::SetTransparency(form, 200) && kiv::GetTransparency(form) == 200,
           "transparency reads negative until set");
    kiv::SetAsTitleBarAreas(form, -100, 30);
    kiv::SetAsTitleBarAreas(renderer, -100, 30);
    POINT title = {200, 15};
    ClientToScreen(form, &title);
    Expect(SendMessageW(form, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)) == HTCAPTION &&
               SendMessageW(renderer, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)) == HTTRANSPARENT,
           "the title bar area is the caption");
    kiv::DoSystemCommand(form, kiv::SystemCommand::MAXIMIZE, false);
    RECT work = kiv::GetWorkspaceRect(form);
    RECT client = {};
    GetClientRect(form, &client);
    Expect(kiv::GetState(form) == kiv::MAXIMIZED, "maximised");
    if (frameless) {
      Expect(client.right == work.right - work.left && client.bottom == work.bottom - work.top,
             "a maximised frameless form's client area is its work area");
      Expect(kiv::GetMaximizedAdjustedBorderWidth(renderer) > 0, "the maximised inset is answered");
    }
    Expect(kiv::Terminate(form), "Terminate");
  }
  DWORD code = 99;
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 99);
  Expect(code == 0, "the host ended with its form");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("drive_example_host: %s\n", failures == 0 ? "every answer as expected" : "answers differed");
  return failures == 0 ? 0 : 1;
}
