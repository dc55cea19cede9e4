// The reference host's windows, as the library's lookups find them, and which
// window answers which form message.
#include <gtest/gtest.h>

#include "form/protocol.h"
#include "host_support.h"
#include "include/kiv.h"

namespace {

using kiv_test::HostTest;

struct Layout {
  const char* name;
  bool browser_toplevel;
  bool kiv_module;
};

class HostWindowsTest : public HostTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void TearDown() override {
    kiv::SetKivModule(false);
    HostTest::TearDown();
  }
};

TEST_P(HostWindowsTest, LibraryFindsEveryWindowAndTheForm) {
  const Layout& layout = GetParam();
  page_host::Options options;
  options.browser_toplevel = layout.browser_toplevel;
  options.kiv_module = layout.kiv_module;
  MakeHost(options);
  kiv::SetKivModule(layout.kiv_module);
  const int pid = static_cast<int>(GetCurrentProcessId());

  HWND main = kiv::GetMainWindowHandle(static_cast<unsigned long>(pid));
  ASSERT_EQ(main, host_->main_window());
  HWND browser = kiv::GetBrowserWindowHandle(main, pid);
  ASSERT_EQ(browser, host_->browser_window());
  HWND widget = kiv::GetWidgetWindowHandle(browser);
  EXPECT_EQ(widget, host_->widget_window());
  EXPECT_EQ(kiv::GetRendererWindowHandle(widget), host_->renderer_window());
  // SetupKivObject's choice of "topWindowHandle".
  HWND top = kiv::IsMainWindow(browser, main) ? main : browser;
  EXPECT_EQ(top, form());
  EXPECT_EQ(GetAncestor(form(), GA_ROOT), form());
  EXPECT_TRUE(IsWindowVisible(form()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostWindowsTest,
                         ::testing::Values(Layout{"BrowserInsideMain", false, false},
                                           Layout{"BrowserTopLevel", true, false}, Layout{"KivModule", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, KivModuleMainWindowIsNotFoundByTheMainClass) {
  page_host::Options options;
  options.kiv_module = true;
  MakeHost(options);
  EXPECT_EQ(kiv::GetMainWindowHandle(GetCurrentProcessId()), nullptr);  // KivModule() is false
}

TEST_F(HostTest, KivModuleWithTopLevelBrowserIsRefused) {
  page_host::Options options;
  options.kiv_module = true;
  options.browser_toplevel = true;
  page_host::ReferenceHost host(options);
  EXPECT_FALSE(host.Create());
  EXPECT_EQ(host.main_window(), nullptr);
}

// Each form message is answered by the window the protocol sends it to, and
// by no other: a limit asked of the form, or a size asked of the browser
// window, answers 0, and both reach the record.
TEST_F(HostTest, FormMessagesAreAnsweredOnlyByTheWindowTheProtocolNames) {
  MakeHost();
  kiv::SetMinWidth(browser(), 300);
  EXPECT_EQ(kiv::GetMinWidth(browser()), 300);
  EXPECT_EQ(kiv::GetMinWidth(form()), 0);
  SIZE size = kiv::GetSize(form());
  EXPECT_GT(size.cx, 0);
  SIZE from_browser = kiv::GetSize(browser());
  EXPECT_EQ(from_browser.cx, 0);
  EXPECT_EQ(from_browser.cy, 0);
  EXPECT_EQ(kiv::GetMaximizedAdjustedBorderWidth(form()), 0);
  EXPECT_FALSE(kiv::SetTransparency(renderer(), 10));

  auto sizes = Recorded(kiv::FM_GET_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].window, page_host::Role::kMain);
  EXPECT_EQ(sizes[0].result, kiv::PackPair(size.cx, size.cy));
  EXPECT_EQ(sizes[1].window, page_host::Role::kBrowser);
  EXPECT_EQ(sizes[1].result, 0);
}

// A sender can hand any lParam to any message: a late WM_NCCREATE whose
// creation parameter points nowhere is not followed.
TEST_F(HostTest, ALateCreationMessageIsNotTakenForACreation) {
  MakeHost();
  CREATESTRUCTW forged = {};
  forged.lpCreateParams = reinterpret_cast<void*>(static_cast<uintptr_t>(0x10));
  for (HWND window : {form(), browser(), renderer()}) {
    SendMessageW(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&forged));
  }
  SIZE size = kiv::GetSize(form());
  EXPECT_EQ(size.cx, 800);
  EXPECT_EQ(kiv::GetMinWidth(browser()), 0);
}

TEST_F(HostTest, RecordsFormMessagesInOrderOfArrivalWithTheirAnswers) {
  MakeHost();
  SIZE reached = kiv::SizeTo(form(), 640, 480, false);
  std::vector<page_host::Received> received = host_->TakeMessages();
  ASSERT_GE(received.size(), 2u);
  // FM_SIZE_TO arrives first; the WM_SIZE it causes arrives while it runs.
  EXPECT_EQ(received[0].message, kiv::FM_SIZE_TO);
  EXPECT_EQ(received[0].window, page_host::Role::kMain);
  EXPECT_EQ(received[0].wparam, 0u);
  EXPECT_EQ(received[0].lparam, kiv::PackPair(640, 480));
  EXPECT_EQ(received[0].result, kiv::PackPair(reached.cx, reached.cy));
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SIZE));
  EXPECT_TRUE(host_->TakeMessages().empty());
}

}  // namespace
