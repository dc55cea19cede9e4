// The main, browser, widget and renderer window lookups and the class names
// they are built on, over real windows of this process.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <string>

#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::RecordingClass;

// A process id no process here has, so a class named after it is this
// test's alone.
constexpr int kOtherPid = 0x7A5E0001;

// Keeps KivModule as the test left it for the test's duration only.
class KivModuleScope {
 public:
  explicit KivModuleScope(bool value) : previous_(kiv::KivModule()) { kiv::SetKivModule(value); }
  ~KivModuleScope() { kiv::SetKivModule(previous_); }

 private:
  bool previous_;
};

DWORD OwnPid() { return GetCurrentProcessId(); }

// Top-level windows that each hold a page, as KivModule looks for them: a
// browser window with a child of its own.
struct WindowsWithPages {
  RecordingClass frame;
  RecordingClass browser{L"CefBrowserWindow"};
  RecordingClass inner;

  HWND Create(DWORD style, HWND owner = nullptr) {
    HWND top = frame.Create(style, owner);
    HWND browser_window = browser.Create(WS_CHILD, top, 0, {0, 0, 60, 60});
    inner.Create(WS_CHILD, browser_window, 0, {0, 0, 10, 10});
    return top;
  }
};

TEST(DiscoveryClassNameContract, PrefixAndUpperCaseHexDigitsOfTheId) {
  struct Case {
    int pid;
    const wchar_t* digits;
  };
  const Case cases[] = {{26, L"1A"},       {255, L"FF"},          {0, L"0"}, {0x10, L"10"}, {INT_MAX, L"7FFFFFFF"},
                        {-1, L"FFFFFFFF"}, {INT_MIN, L"80000000"}};
  for (const Case& each : cases) {
    EXPECT_EQ(std::wstring(kiv::GetMainWindowClassName(each.pid)), std::wstring(L"KIVCLIENT") + each.digits)
        << each.pid;
    EXPECT_EQ(std::wstring(kiv::GetBrowserWindowClassName(each.pid)), std::wstring(L"CefBrowserWindow") + each.digits)
        << each.pid;
  }
}

TEST(DiscoveryClassNameContract, EachFunctionRewritesItsOwnBufferOnly) {
  const wchar_t* browser = kiv::GetBrowserWindowClassName(1);
  const wchar_t* main = kiv::GetMainWindowClassName(2);
  EXPECT_NE(browser, main);
  EXPECT_EQ(kiv::GetBrowserWindowClassName(-1), browser);  // the longest name fits the same buffer
  EXPECT_EQ(std::wstring(browser), L"CefBrowserWindowFFFFFFFF");
  EXPECT_EQ(kiv::GetMainWindowClassName(0xABC), main);
  EXPECT_EQ(std::wstring(browser), L"CefBrowserWindowFFFFFFFF");
  // A shorter name leaves nothing of the longer one behind.
  EXPECT_EQ(kiv::GetBrowserWindowClassName(7), browser);
  EXPECT_EQ(std::wstring(browser), L"CefBrowserWindow7");
  EXPECT_EQ(std::wstring(main), L"KIVCLIENTABC");
}

TEST(DiscoveryLookupContract, MainWindowByClassNameIsATopLevelWindowOnly) {
  KivModuleScope by_class(false);
  RecordingClass frame;
  RecordingClass main(kiv::GetMainWindowClassName(kOtherPid));
  HWND parent = frame.Create();
  ASSERT_NE(main.Create(WS_CHILD, parent, 0, {0, 0, 50, 50}), nullptr);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), nullptr);
  HWND top_level = main.Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(top_level, nullptr);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), top_level);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid + 1), nullptr);
}

TEST(DiscoveryLookupContract, KivModuleFindsTheTopLevelWindowAboveABrowserWindowWithAChild) {
  KivModuleScope by_browser(true);
  RecordingClass frame;
  RecordingClass browser(L"CefBrowserWindow");
  RecordingClass inner;
  HWND top = frame.Create();
  HWND middle = inner.Create(WS_CHILD, top, 0, {0, 0, 80, 80});
  HWND browser_window = browser.Create(WS_CHILD, middle, 0, {0, 0, 60, 60});
  ASSERT_NE(browser_window, nullptr);
  // A browser window without a child of its own holds no page yet.
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), nullptr);
  ASSERT_NE(inner.Create(WS_CHILD, browser_window, 0, {0, 0, 10, 10}), nullptr);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), top);  // the root, two levels up
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), nullptr);
  // The class-name search does not see it.
  kiv::SetKivModule(false);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), nullptr);
}

// The search goes down the Z order, where a window owned by the form stays
// above it, even when the form is raised.
TEST(DiscoveryLookupContract, KivModuleFindsAnOwnedWindowAboveItsRaisedOwnerFirst) {
  KivModuleScope by_browser(true);
  WindowsWithPages windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = windows.Create(WS_POPUP | WS_VISIBLE, form);
  HWND other = windows.frame.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetTopWindow(nullptr), other);
  SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), owned);
}

// A window that a top-most form opens is top-most too, directly above the
// form, so the search meets it before the form.
TEST(DiscoveryLookupContract, KivModuleFindsAWindowOpenedByATopMostFormFirst) {
  KivModuleScope by_browser(true);
  WindowsWithPages windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(kiv::GetMainWindowHandle(OwnPid()), other);
  ASSERT_NE(kiv::SetTopMost(form, true), 0);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), form);
  HWND popup = windows.Create(WS_POPUP | WS_VISIBLE, form);
  EXPECT_EQ(kiv::IsTopMost(popup), 8);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), form);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), popup);
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), popup);  // below the band
}

TEST(DiscoveryLookupContract, KivModuleTestsTheBrowserFamilyAsACaseSensitiveSubstring) {
  KivModuleScope by_browser(true);
  struct Case {
    const wchar_t* class_name;
    bool qualifies;
  };
  const Case cases[] = {
      {L"XyzCefBrowserWindow1A2b", true},
      {L"CefBrowserWindow7A5E0001", true},
      {L"cefbrowserwindow_lower", false},
      {L"CefBrowserWindoW_upper_end", false},
      {L"CefBrowser", false},
  };
  for (const Case& each : cases) {
    RecordingClass frame;
    RecordingClass browser(each.class_name);
    HWND top = frame.Create();
    HWND browser_window = browser.Create(WS_CHILD, top, 0, {0, 0, 60, 60});
    ASSERT_NE(frame.Create(WS_CHILD, browser_window, 0, {0, 0, 10, 10}), nullptr);
    EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), each.qualifies ? top : nullptr) << each.class_name;
  }
}

TEST(DiscoveryLookupContract, KivModuleTakesTheFirstQualifyingWindowFromTheTopOfTheZOrder) {
  KivModuleScope by_browser(true);
  RecordingClass frame;
  RecordingClass browser(L"CefBrowserWindow");
  HWND windows[2] = {};
  for (HWND& top : windows) {
    top = frame.Create();
    HWND browser_window = browser.Create(WS_CHILD, top, 0, {0, 0, 60, 60});
    ASSERT_NE(frame.Create(WS_CHILD, browser_window, 0, {0, 0, 10, 10}), nullptr);
  }
  // The window made last lies on top.
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), windows[1]);
  ASSERT_TRUE(SetWindowPos(windows[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), windows[0]);
  ASSERT_TRUE(SetWindowPos(windows[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(kiv::GetMainWindowHandle(OwnPid()), windows[1]);
}

TEST(DiscoveryLookupContract, BrowserWindowPrefersATopLevelWindowToAChildOfTheMainWindow) {
  RecordingClass frame;
  RecordingClass browser(kiv::GetBrowserWindowClassName(kOtherPid));
  HWND main = frame.Create();
  EXPECT_EQ(kiv::GetBrowserWindowHandle(main, kOtherPid), nullptr);
  HWND child = browser.Create(WS_CHILD, main, 0, {0, 0, 60, 60});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(kiv::GetBrowserWindowHandle(main, kOtherPid), child);
  EXPECT_EQ(kiv::GetBrowserWindowHandle(nullptr, kOtherPid), nullptr);
  HWND top_level = browser.Create(WS_POPUP);
  ASSERT_NE(top_level, nullptr);
  EXPECT_EQ(kiv::GetBrowserWindowHandle(main, kOtherPid), top_level);
  EXPECT_EQ(kiv::GetBrowserWindowHandle(nullptr, kOtherPid), top_level);
}

TEST(DiscoveryLookupContract, BrowserWindowOfTheMainWindowIsADirectChildOnly) {
  RecordingClass frame;
  RecordingClass browser(kiv::GetBrowserWindowClassName(kOtherPid));
  HWND main = frame.Create();
  HWND middle = frame.Create(WS_CHILD, main, 0, {0, 0, 80, 80});
  ASSERT_NE(browser.Create(WS_CHILD, middle, 0, {0, 0, 60, 60}), nullptr);
  EXPECT_EQ(kiv::GetBrowserWindowHandle(main, kOtherPid), nullptr);
  EXPECT_NE(kiv::GetBrowserWindowHandle(middle, kOtherPid), nullptr);
}

TEST(DiscoveryLookupContract, WidgetAndRendererWindowsAreTheFirstDirectChildOfTheirClass) {
  RecordingClass frame;
  RecordingClass widget(L"Chrome_WidgetWin_0");
  RecordingClass renderer(L"Chrome_RenderWidgetHostHWND");
  HWND browser_window = frame.Create();
  ASSERT_NE(frame.Create(WS_CHILD, browser_window, 0, {0, 0, 5, 5}), nullptr);  // another class first
  HWND widget_window = widget.Create(WS_CHILD, browser_window, 0, {0, 0, 60, 60});
  ASSERT_NE(widget.Create(WS_CHILD, browser_window, 0, {0, 0, 60, 60}), nullptr);  // a second one
  HWND renderer_window = renderer.Create(WS_CHILD, widget_window, 0, {0, 0, 50, 50});
  ASSERT_NE(renderer_window, nullptr);
  EXPECT_EQ(kiv::GetWidgetWindowHandle(browser_window), widget_window);
  EXPECT_EQ(kiv::GetRendererWindowHandle(kiv::GetWidgetWindowHandle(browser_window)), renderer_window);
  // Direct children only: the renderer is no child of the browser window.
  EXPECT_EQ(kiv::GetRendererWindowHandle(browser_window), nullptr);
  EXPECT_EQ(kiv::GetWidgetWindowHandle(renderer_window), nullptr);
}

TEST(DiscoveryLookupContract, IsMainWindowComparesWithWhatGetParentReports) {
  RecordingClass frame;
  HWND top = frame.Create(WS_OVERLAPPEDWINDOW);
  HWND child = frame.Create(WS_CHILD, top, 0, {0, 0, 50, 50});
  HWND popup = frame.Create(WS_POPUP, top);
  HWND owned = frame.Create(WS_OVERLAPPED, top);  // GetParent reports no owner of a non-pop-up
  ASSERT_TRUE(child && popup && owned);
  struct Case {
    const char* name;
    HWND window;
    HWND main;
    bool expected;
  };
  const Case cases[] = {
      {"child and its parent", child, top, true},          {"child and null", child, nullptr, false},
      {"pop-up and its owner", popup, top, true},          {"owned overlapped window", owned, top, false},
      {"owned overlapped and null", owned, nullptr, true}, {"top-level and null", top, nullptr, true},
      {"null and null", nullptr, nullptr, true},           {"null and a window", nullptr, top, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(kiv::IsMainWindow(each.window, each.main), each.expected) << each.name;
  }
}

}  // namespace
