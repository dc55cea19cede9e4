// The multi-process mode: a host process owns the main and browser windows
// under its own id, and a page process it started finds them and talks to
// them through the library.
//
// Windows only: the Linux tier's Win32 model keeps its windows per process,
// so a child cannot see the host's windows there. The main process id alone
// is checked in both tiers (discovery_process_contract_test.cc).
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "discovery_support.h"
#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::ProgramPath;
using kiv_test::RecordingClass;
using kiv_test::RunProgram;

constexpr int kWidth = 812;
constexpr int kHeight = -345;  // negative, so the pair's sign extension shows

// The answers the host gives: its form's size to FM_GET_SIZE.
bool AnswerSize(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != kiv::FM_GET_SIZE) return false;
  *result = kiv::PackPair(kWidth, kHeight);
  return true;
}

HWND HandleArgument(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoul(text, nullptr, 10)));
}

std::wstring HandleText(HWND window) {
  return std::to_wstring(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
}

// argv: the host's main, browser, widget and renderer windows, and 1 when the
// form is the main window (the browser window is its child). Follows
// SetupKivObject's steps in multi-process mode and asks the form its size.
// Returns the number of the first step that failed, 0 when all passed.
KIV_CHILD_ROLE(discovery_page_process) {
  if (argc < 5) return 100;
  HWND main = HandleArgument(argv[0]);
  HWND browser = HandleArgument(argv[1]);
  HWND widget = HandleArgument(argv[2]);
  HWND renderer = HandleArgument(argv[3]);
  bool form_is_main = std::wcscmp(argv[4], L"1") == 0;
  kiv::SetSingleProcess(false);
  int pid = kiv::GetMainProcessID();
  if (pid == 0 || static_cast<DWORD>(pid) == GetCurrentProcessId()) return 1;
  if (kiv::GetMainWindowHandle(static_cast<unsigned long>(pid)) != main) return 2;
  HWND found_browser = kiv::GetBrowserWindowHandle(main, pid);
  if (found_browser != browser) return 3;
  if (kiv::IsMainWindow(found_browser, main) != form_is_main) return 4;
  if (kiv::GetWidgetWindowHandle(found_browser) != widget) return 5;
  if (kiv::GetRendererWindowHandle(kiv::GetWidgetWindowHandle(found_browser)) != renderer) return 6;
  HWND form = form_is_main ? main : found_browser;
  kiv::Pair size = kiv::ReadPair(kiv::SendFormMessage(form, kiv::FM_GET_SIZE));
  if (size.first != kWidth || size.second != kHeight) {
    std::fprintf(stderr, "FM_GET_SIZE answered %d, %d\n", size.first, size.second);
    return 7;
  }
  // The search by browser window finds the same main window across processes
  // when the browser window lies inside it.
  kiv::SetKivModule(true);
  HWND by_browser = kiv::GetMainWindowHandle(static_cast<unsigned long>(pid));
  if (by_browser != (form_is_main ? main : nullptr)) return 8;
  return 0;
}

// The host's windows: the main window, the browser window (its child, or a
// top-level window of its own), and the browser's widget and renderer.
class HostWindows {
 public:
  explicit HostWindows(bool browser_in_main)
      : main_class_(kiv::GetMainWindowClassName(static_cast<int>(GetCurrentProcessId()))),
        browser_class_(kiv::GetBrowserWindowClassName(static_cast<int>(GetCurrentProcessId()))),
        widget_class_(L"Chrome_WidgetWin_0"),
        renderer_class_(L"Chrome_RenderWidgetHostHWND"),
        browser_in_main_(browser_in_main) {
    main_class_.answer = &AnswerSize;
    browser_class_.answer = &AnswerSize;
    main_ = main_class_.Create(WS_OVERLAPPEDWINDOW);
    browser_ =
        browser_in_main ? browser_class_.Create(WS_CHILD, main_, 0, {0, 0, 300, 200}) : browser_class_.Create(WS_POPUP);
    widget_ = widget_class_.Create(WS_CHILD, browser_, 0, {0, 0, 300, 200});
    renderer_ = renderer_class_.Create(WS_CHILD, widget_, 0, {0, 0, 300, 200});
  }

  bool ok() const { return main_ && browser_ && widget_ && renderer_; }
  std::wstring Arguments() const {
    return HandleText(main_) + L" " + HandleText(browser_) + L" " + HandleText(widget_) + L" " + HandleText(renderer_) +
           (browser_in_main_ ? L" 1" : L" 0");
  }
  // The FM_GET_SIZE messages the form received.
  size_t SizeQueries() const {
    const RecordingClass& form = browser_in_main_ ? main_class_ : browser_class_;
    return form.Messages(kiv::FM_GET_SIZE, kiv::FM_GET_SIZE).size();
  }

 private:
  RecordingClass main_class_;
  RecordingClass browser_class_;
  RecordingClass widget_class_;
  RecordingClass renderer_class_;
  bool browser_in_main_;
  HWND main_ = nullptr;
  HWND browser_ = nullptr;
  HWND widget_ = nullptr;
  HWND renderer_ = nullptr;
};

TEST(DiscoveryTwoProcessContract, APageProcessFindsTheHostsMainFormAndItsAnswer) {
  HostWindows host(true);
  ASSERT_TRUE(host.ok());
  EXPECT_EQ(RunProgram(ProgramPath(), "discovery_page_process", host.Arguments()), 0);
  EXPECT_EQ(host.SizeQueries(), 1u);
}

TEST(DiscoveryTwoProcessContract, APageProcessTakesATopLevelBrowserWindowAsItsForm) {
  HostWindows host(false);
  ASSERT_TRUE(host.ok());
  EXPECT_EQ(RunProgram(ProgramPath(), "discovery_page_process", host.Arguments()), 0);
  EXPECT_EQ(host.SizeQueries(), 1u);
}

}  // namespace

#endif  // defined(_WIN32)
