// Sizing, moving, limits, popups and state changes through the library's
// operations against the reference host.
#include <gtest/gtest.h>

#include <climits>

#include "form/protocol.h"
#include "host_support.h"
#include "include/kiv.h"

namespace {

using kiv_test::HostTest;
using kiv_test::PumpMessages;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

struct SizingCase {
  const char* name;
  int min_width, min_height, max_width, max_height;  // 0: no limit
  int width, height;
  int expected_width, expected_height;
};

class HostSizingTest : public HostTest, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(HostSizingTest, SizeToKeepsTheKeptLimitsAndAnswersWhatWasReached) {
  const SizingCase& c = GetParam();
  MakeHost();
  kiv::SetMinWidth(browser(), c.min_width);
  kiv::SetMinHeight(browser(), c.min_height);
  kiv::SetMaxWidth(browser(), c.max_width);
  kiv::SetMaxHeight(browser(), c.max_height);
  SIZE reached = kiv::SizeTo(form(), c.width, c.height, false);
  EXPECT_EQ(reached.cx, c.expected_width);
  EXPECT_EQ(reached.cy, c.expected_height);
  RECT rect = WindowRect(form());
  EXPECT_EQ(Width(rect), c.expected_width);
  EXPECT_EQ(Height(rect), c.expected_height);
  SIZE read = kiv::GetSize(form());
  EXPECT_EQ(read.cx, c.expected_width);
  EXPECT_EQ(read.cy, c.expected_height);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostSizingTest,
                         ::testing::Values(SizingCase{"NoLimits", 0, 0, 0, 0, 640, 480, 640, 480},
                                           SizingCase{"BelowTheMinimum", 1000, 700, 0, 0, 800, 600, 1000, 700},
                                           SizingCase{"AboveTheMaximum", 0, 0, 700, 500, 900, 650, 700, 500},
                                           SizingCase{"MinimumWinsOverALowerMaximum", 800, 0, 600, 0, 700, 400, 800,
                                                      400},
                                           SizingCase{"NegativeLimitsAreNone", -5, -5, -5, -5, 300, 200, 300, 200},
                                           SizingCase{"NegativeSizeIsNone", 0, 0, 0, 0, -20, -30, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, LimitsReadBackAsKeptWholeThirtyTwoBitValues) {
  MakeHost();
  kiv::SetMaxWidth(browser(), 70000);
  kiv::SetMaxHeight(browser(), -1);
  kiv::SetMinHeight(browser(), 0);
  EXPECT_EQ(kiv::GetMaxWidth(browser()), 70000);
  EXPECT_EQ(kiv::GetMaxHeight(browser()), -1);
  EXPECT_EQ(kiv::GetMinHeight(browser()), 0);
  EXPECT_EQ(kiv::GetMinWidth(browser()), 0);  // never set
}

TEST_F(HostTest, ANewLimitAppliesToTheFormAtOnce) {
  MakeHost();
  ASSERT_GT(Width(WindowRect(form())), 500);
  kiv::SetMaxWidth(browser(), 500);
  EXPECT_EQ(Width(WindowRect(form())), 500);
  kiv::SetMinHeight(browser(), 700);
  EXPECT_EQ(Height(WindowRect(form())), 700);
}

// The limits reach Windows' own sizing through WM_GETMINMAXINFO, which a
// sizeable (framed) window gets whenever it is sized.
TEST_F(HostTest, WindowsOwnSizingKeepsTheLimits) {
  page_host::Options options;
  options.framed = true;
  MakeHost(options);
  kiv::SetMinWidth(browser(), 600);
  kiv::SetMinHeight(browser(), 400);
  kiv::SetMaxWidth(browser(), 700);
  SetWindowPos(form(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Width(WindowRect(form())), 600);
  EXPECT_EQ(Height(WindowRect(form())), 400);
  SetWindowPos(form(), nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Width(WindowRect(form())), 700);
  EXPECT_EQ(Height(WindowRect(form())), 500);
}

TEST_F(HostTest, SizeToWithTheFlagKeepsTheFormInItsWorkArea) {
  MakeHost();
  RECT work = kiv::GetWorkspaceRect(form());
  SIZE reached = kiv::SizeTo(form(), 4000, 3000, true);
  EXPECT_EQ(reached.cx, Width(work));
  EXPECT_EQ(reached.cy, Height(work));
  POINT position = kiv::GetPosition(form());
  EXPECT_EQ(position.x, work.left);
  EXPECT_EQ(position.y, work.top);

  // Without the flag the size is taken as asked.
  reached = kiv::SizeTo(form(), Width(work) + 100, 300, false);
  EXPECT_EQ(reached.cx, Width(work) + 100);
  EXPECT_EQ(reached.cy, 300);
}

TEST_F(HostTest, MoveToPlacesExactlyOrKeepsTheFormInItsWorkArea) {
  MakeHost();
  POINT placed = kiv::MoveTo(form(), -8, -8, false);
  EXPECT_EQ(placed.x, -8);
  EXPECT_EQ(placed.y, -8);
  RECT rect = WindowRect(form());
  EXPECT_EQ(rect.left, -8);
  EXPECT_EQ(rect.top, -8);

  RECT work = kiv::GetWorkspaceRect(form());
  placed = kiv::MoveTo(form(), 5000, -5000, true);
  EXPECT_EQ(placed.x, work.right - Width(rect));
  EXPECT_EQ(placed.y, work.top);
  POINT read = kiv::GetPosition(form());
  EXPECT_EQ(read.x, placed.x);
  EXPECT_EQ(read.y, placed.y);
}

TEST_F(HostTest, SizingAMaximizedFormRestoresItFirst) {
  MakeHost();
  ShowWindow(form(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(form()));
  SIZE reached = kiv::SizeTo(form(), 500, 400, false);
  EXPECT_FALSE(IsZoomed(form()));
  EXPECT_EQ(reached.cx, 500);
  EXPECT_EQ(reached.cy, 400);
}

TEST_F(HostTest, LeavingFullScreenGivesBackTheRectangleFromBefore) {
  MakeHost();
  kiv::SizeTo(form(), 640, 480, false);
  kiv::MoveTo(form(), 50, 60, false);
  RECT before = WindowRect(form());
  kiv::SetState(form(), kiv::FULLSCREEN, true);
  PumpMessages();
  MONITORINFO monitor = kiv::GetMonitorInformation(form());
  RECT covering = WindowRect(form());
  EXPECT_EQ(covering.left, monitor.rcMonitor.left);
  EXPECT_EQ(covering.right, monitor.rcMonitor.right);
  EXPECT_EQ(kiv::GetState(form()), kiv::FULLSCREEN);

  kiv::SetState(form(), kiv::NORMAL, true);
  PumpMessages();  // the posted WM_SIZE with lParam 0
  RECT after = WindowRect(form());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(kiv::GetState(form()), kiv::NORMAL);
  auto sizes = Recorded(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
}

struct BorderCase {
  const char* name;
  bool framed;
  bool maximized;
};

class HostBorderTest : public HostTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(HostBorderTest, MaximizedAdjustedBorderWidthIsWhatTheFrameOverhangs) {
  const BorderCase& c = GetParam();
  page_host::Options options;
  options.framed = c.framed;
  MakeHost(options);
  if (c.maximized) ShowWindow(form(), SW_MAXIMIZE);
  int width = kiv::GetMaximizedAdjustedBorderWidth(renderer());
  if (c.maximized) {
    // Windows places a maximised window with its sizing frame beyond the work
    // area on every side, a frameless form too: it keeps the frame in its
    // styles (host_frameless_contract_test.cc shows its client area).
    RECT work = kiv::GetWorkspaceRect(form());
    EXPECT_GT(width, 0);
    EXPECT_EQ(WindowRect(form()).top, work.top - width);
    EXPECT_EQ(WindowRect(form()).right, work.right + width);
  } else {
    EXPECT_EQ(width, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostBorderTest,
                         ::testing::Values(BorderCase{"FramelessNormal", false, false},
                                           BorderCase{"FramelessMaximized", false, true},
                                           BorderCase{"FramedNormal", true, false},
                                           BorderCase{"FramedMaximized", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, PopupSizeAndPositionAndParentFormStatusAreKept) {
  MakeHost();
  kiv::SetPopupFormSize(browser(), 320, -2);
  kiv::SetPopupFormPosition(browser(), -8, 40000);  // the pair's halves are signed 16 bits
  kiv::SetAsParentForm(browser(), true);
  const page_host::Kept& kept = host_->kept();
  EXPECT_EQ(kept.popup_width, 320);
  EXPECT_EQ(kept.popup_height, -2);
  EXPECT_EQ(kept.popup_x, -8);
  EXPECT_EQ(kept.popup_y, 40000 - 65536);
  EXPECT_TRUE(kept.parent_form);
  kiv::SetAsParentForm(browser(), false);
  EXPECT_FALSE(host_->kept().parent_form);
}

}  // namespace

namespace {

// A page may set any int as a limit (kiv.minWidth = 2147483647): the host's
// arithmetic stays in range and the form keeps a size Windows keeps.
TEST_F(HostTest, LimitsAtTheEndsOfIntRangeGiveTheLargestSizeWindowsKeeps) {
  MakeHost();
  kiv::SetMinWidth(browser(), INT_MAX);
  kiv::SetMaxWidth(browser(), INT_MIN);
  kiv::SetMinHeight(browser(), INT_MAX);
  EXPECT_EQ(kiv::GetMinWidth(browser()), INT_MAX);
  RECT rect = WindowRect(form());
  EXPECT_EQ(Width(rect), 32767);
  EXPECT_EQ(Height(rect), 32767);
  kiv::SizeTo(form(), 100, 100, true);
  POINT placed = kiv::MoveTo(form(), -32768, -32768, true);
  RECT work = kiv::GetWorkspaceRect(form());
  EXPECT_EQ(placed.x, work.left);  // too wide to fit: at the work area's left edge
  EXPECT_EQ(placed.y, work.top);
  EXPECT_EQ(Width(WindowRect(form())), 32767);
}

}  // namespace
