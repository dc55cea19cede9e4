// kiv-host.exe --serve as a real host in a process of its own, driven through
// the library from this one, as a page process drives its main process.
// Windows only: the Win32 model's windows never leave their process.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "form/protocol.h"
#include "host_fuzz.h"
#include "include/kiv.h"

namespace {

// kiv-host.exe from beside this test program, ended when the test ends.
class ServedHost {
 public:
  explicit ServedHost(const std::wstring& options) {
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring program(own);
    program.resize(program.find_last_of(L"\\/") + 1);
    program += L"kiv-host.exe";
    std::wstring command = L"\"" + program + L"\" --serve --timeout=30000 " + options;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process_)) {
      // Its windows are all there once the one it makes last, the renderer
      // window, can be found.
      for (int i = 0; i < 1000; ++i) {
        main_ = kiv::GetMainWindowHandle(process_.dwProcessId);
        if (main_ != nullptr && renderer() != nullptr) break;
        main_ = nullptr;
        Sleep(10);
      }
    }
  }
  ~ServedHost() {
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  ServedHost(const ServedHost&) = delete;
  ServedHost& operator=(const ServedHost&) = delete;

  int pid() const { return static_cast<int>(process_.dwProcessId); }
  HWND main() const { return main_; }
  HWND browser() const { return kiv::GetBrowserWindowHandle(main_, pid()); }
  HWND renderer() const { return kiv::GetRendererWindowHandle(kiv::GetWidgetWindowHandle(browser())); }

  // The host's exit code once it has ended, or -1 when it runs on.
  int ExitCode(DWORD wait_ms) const {
    if (WaitForSingleObject(process_.hProcess, wait_ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  PROCESS_INFORMATION process_ = {};
  HWND main_ = nullptr;
};

TEST(HostProcessContract, AnotherProcessDrivesTheHostThroughTheLibrary) {
  ServedHost host(L"");
  ASSERT_NE(host.main(), nullptr) << "kiv-host.exe --serve did not come up";
  HWND form = host.main();
  HWND browser = host.browser();
  HWND renderer = host.renderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(kiv::IsMainWindow(browser, form));

  kiv::SetMinWidth(browser, 700);
  EXPECT_EQ(kiv::GetMinWidth(browser), 700);
  SIZE reached = kiv::SizeTo(form, 500, 400, true);
  EXPECT_EQ(reached.cx, 700);
  EXPECT_EQ(reached.cy, 400);
  RECT rect = {};
  GetWindowRect(form, &rect);
  EXPECT_EQ(rect.right - rect.left, 700);
  POINT placed = kiv::MoveTo(form, -8, -8, false);
  EXPECT_EQ(placed.x, -8);
  EXPECT_EQ(placed.y, -8);

  EXPECT_LT(kiv::GetTransparency(form), 0);
  EXPECT_TRUE(kiv::SetTransparency(form, 100));
  EXPECT_EQ(kiv::GetTransparency(form), 100);

  kiv::SetAsTitleBarAreas(form, -100, 30);
  kiv::SetAsTitleBarAreas(renderer, -100, 30);
  POINT title = {300, 15};
  ClientToScreen(form, &title);
  EXPECT_EQ(SendMessageW(form, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)), HTCAPTION);
  EXPECT_EQ(SendMessageW(renderer, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)), HTTRANSPARENT);

  // (EnableSystemCommand is not driven from here: Wine's GetSystemMenu does
  // not reach a window of another process, so the library sends nothing.)
  kiv::DoSystemCommand(form, kiv::SystemCommand::MAXIMIZE, false);
  EXPECT_EQ(kiv::GetState(form), kiv::MAXIMIZED);

  EXPECT_TRUE(kiv::Terminate(form));
  EXPECT_EQ(host.ExitCode(10000), 0);
  EXPECT_FALSE(IsWindow(form));
}

// Any process may send a window WM_NCDESTROY or post its thread WM_QUIT; the
// host and kiv::host go on serving until the form really ends.
TEST(HostProcessContract, ForgedEndsFromAnotherProcessLeaveTheHostServing) {
  ServedHost host(L"");
  ASSERT_NE(host.main(), nullptr) << "kiv-host.exe --serve did not come up";
  HWND form = host.main();
  HWND browser = host.browser();
  HWND renderer = host.renderer();
  ASSERT_NE(renderer, nullptr);
  kiv::SetMinWidth(browser, 640);
  for (HWND window : {renderer, browser, form}) {
    SendMessageW(window, WM_DESTROY, 0, 0);
    SendMessageW(window, WM_NCDESTROY, 0, 0);
  }
  PostThreadMessageW(GetWindowThreadProcessId(form, nullptr), WM_QUIT, 0, 0);
  Sleep(100);
  EXPECT_EQ(host.ExitCode(0), -1) << "the host ended";
  EXPECT_EQ(kiv::GetMinWidth(browser), 640);
  EXPECT_EQ(kiv::GetSize(form).cx, 800);
  kiv::SetAsTitleBarAreas(renderer, -100, 30);
  POINT title = {300, 15};
  ClientToScreen(form, &title);
  EXPECT_EQ(SendMessageW(form, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)), HTCAPTION);
  EXPECT_EQ(SendMessageW(renderer, WM_NCHITTEST, 0, kiv::PackPair(title.x, title.y)), HTTRANSPARENT);
  EXPECT_TRUE(kiv::Terminate(form));
  EXPECT_EQ(host.ExitCode(10000), 0);
}

// Random form messages and standard messages with edge arguments, forged ends
// and WM_QUIT among them, from this process to every window of kiv-host: it
// answers each in time, and afterwards serves its form as before.
TEST(HostProcessContract, RandomMessagesFromAnotherProcessLeaveTheHostServing) {
  for (const wchar_t* options : {L"", L"--browser-toplevel --framed"}) {
    ServedHost host(options);
    ASSERT_NE(host.main(), nullptr) << "kiv-host.exe --serve did not come up";
    HWND browser = host.browser();
    HWND widget = kiv::GetWidgetWindowHandle(browser);
    HWND renderer = host.renderer();
    HWND form = kiv::IsMainWindow(browser, host.main()) ? host.main() : browser;
    const DWORD thread = GetWindowThreadProcessId(form, nullptr);
    kiv_test::HostFuzzer fuzzer({host.main(), browser, widget, renderer}, kiv_test::FuzzSeed() + 7, true);
    int late = 0;
    for (int i = 0; i < 3000; ++i) {
      kiv_test::FuzzMessage m = fuzzer.Next();
      DWORD_PTR answer = 0;
      // (Wine's SendMessageTimeoutW reports some answers as failures, so
      // the time tells whether the host answered.)
      const DWORD sent = GetTickCount();
      SendMessageTimeoutW(m.window, m.message, m.wparam, m.lparam, SMTO_NORMAL, 5000, &answer);
      if (GetTickCount() - sent >= 4000) ++late;
      if (i % 500 == 0) PostThreadMessageW(thread, WM_QUIT, 0, 0);
    }
    EXPECT_EQ(late, 0) << "messages the host did not answer in time";
    EXPECT_EQ(host.ExitCode(0), -1) << "the host ended";
    kiv::SetMaxWidth(browser, 0);
    kiv::SetMinWidth(browser, 321);
    EXPECT_EQ(kiv::GetMinWidth(browser), 321);
    EXPECT_TRUE(kiv::Terminate(form));
    EXPECT_EQ(host.ExitCode(10000), 0);
  }
}

// SC_MOVE, SC_SIZE and SC_KEYMENU run modal loops in DefWindowProcW that wait
// for the user (under Wine's null display driver, for ever): --timeout still
// ends the host on time, with its usual exit code.
TEST(HostProcessContract, TheTimeoutHoldsWhileAModalLoopRuns) {
  for (UINT command : {SC_MOVE, SC_SIZE, SC_KEYMENU}) {
    ServedHost host(L"--timeout=1000");
    ASSERT_NE(host.main(), nullptr) << "kiv-host.exe --serve did not come up";
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(host.main(), WM_SYSCOMMAND, command, 0, SMTO_NORMAL, 200, &answer);
    EXPECT_EQ(host.ExitCode(5000), 3) << "command 0x" << std::hex << command;
  }
}

TEST(HostProcessContract, TopLevelBrowserWindowIsTheFormOfAnotherProcess) {
  ServedHost host(L"--browser-toplevel --framed");
  ASSERT_NE(host.main(), nullptr) << "kiv-host.exe --serve did not come up";
  HWND browser = host.browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(kiv::IsMainWindow(browser, host.main()));
  SIZE size = kiv::GetSize(browser);
  EXPECT_EQ(size.cx, 800);
  EXPECT_EQ(size.cy, 600);
  EXPECT_TRUE(kiv::Terminate(browser));
  EXPECT_EQ(host.ExitCode(10000), 0);
  EXPECT_FALSE(IsWindow(host.main()));  // the host ended with its page
}

}  // namespace

#endif  // _WIN32
