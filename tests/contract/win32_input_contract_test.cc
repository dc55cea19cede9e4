// What a host that passes the pointer's messages on relies on, as Wine has it
// with nobody at the machine: TrackMouseEvent's answers, no key down, and
// SHAppBarMessage's question for auto-hide appbars on a desktop without one.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "support.h"

namespace {

using kiv_test::RecordingClass;

// (Where the pointer rests is Wine's, and differs between runs: what is then
// tracked is not pinned here.)
TEST(Win32InputContract, TrackMouseEventChecksItsRequest) {
  RecordingClass windows;
  HWND window = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(window, nullptr);
  TRACKMOUSEEVENT track = {sizeof track, TME_NONCLIENT | TME_LEAVE, window, HOVER_DEFAULT};
  EXPECT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT unsized = {0, TME_LEAVE, window, HOVER_DEFAULT};
  EXPECT_FALSE(TrackMouseEvent(&unsized));
  DestroyWindow(window);
  TRACKMOUSEEVENT gone = {sizeof gone, TME_LEAVE, window, HOVER_DEFAULT};
  EXPECT_FALSE(TrackMouseEvent(&gone));
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "no button is down";
}

TEST(Win32InputContract, NoAutoHideAppBarSitsOnAnyEdgeOfTheDesktop) {
  MONITORINFO primary = {};
  primary.cbSize = sizeof primary;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
  for (UINT edge : {ABE_LEFT, ABE_TOP, ABE_RIGHT, ABE_BOTTOM}) {
    APPBARDATA bar = {};
    bar.cbSize = sizeof bar;
    bar.uEdge = edge;
    bar.rc = primary.rcMonitor;
    EXPECT_EQ(SHAppBarMessage(0x0000000B /* ABM_GETAUTOHIDEBAREX */, &bar), 0u) << "edge " << edge;
  }
}

}  // namespace
