// AdjustWindowRectEx, as a host sizes its form for a client area of its
// choice: the window made with the rectangle it gives has exactly that client
// area. Wine is the reference; the model must agree.
#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace {

struct StyleCase {
  const char* name;
  DWORD style;
  DWORD ex_style;
};

class AdjustWindowRectTest : public testing::TestWithParam<StyleCase> {};

TEST_P(AdjustWindowRectTest, TheWindowItGivesHasTheClientAreaAskedFor) {
  const StyleCase& c = GetParam();
  RECT rect = {100, 50, 400, 250};
  ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, c.ex_style));
  EXPECT_LE(rect.left, 100);
  EXPECT_LE(rect.top, 50);
  kiv_test::RecordingClass window_class;
  HWND window = window_class.Create(c.style, nullptr, c.ex_style, rect);
  ASSERT_NE(window, nullptr);
  RECT client = {};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.x, 100);
  EXPECT_EQ(origin.y, 50);
}

INSTANTIATE_TEST_SUITE_P(Styles, AdjustWindowRectTest,
                         testing::Values(StyleCase{"OverlappedWindow", WS_OVERLAPPEDWINDOW, 0},
                                         StyleCase{"Popup", WS_POPUP, 0},
                                         StyleCase{"PopupWithBorder", WS_POPUP | WS_BORDER, 0},
                                         StyleCase{"CaptionWithoutSizing", WS_CAPTION | WS_SYSMENU, 0},
                                         StyleCase{"ToolWindow", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST(AdjustWindowRectContract, APopupHasNoFrameAndAMenuAddsItsBar) {
  RECT popup = {10, 20, 30, 40};
  ASSERT_TRUE(AdjustWindowRect(&popup, WS_POPUP, FALSE));
  EXPECT_EQ(popup.left, 10);
  EXPECT_EQ(popup.top, 20);
  EXPECT_EQ(popup.right, 30);
  EXPECT_EQ(popup.bottom, 40);

  RECT plain = {0, 0, 300, 200};
  RECT with_menu = plain;
  ASSERT_TRUE(AdjustWindowRectEx(&plain, WS_OVERLAPPEDWINDOW, FALSE, 0));
  ASSERT_TRUE(AdjustWindowRectEx(&with_menu, WS_OVERLAPPEDWINDOW, TRUE, 0));
  EXPECT_GT(GetSystemMetrics(SM_CYMENU), 0);
  EXPECT_EQ(plain.top - with_menu.top, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(with_menu.bottom, plain.bottom);
}

}  // namespace
