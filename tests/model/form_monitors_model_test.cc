// Form state and geometry on several monitors with taskbars, which only the
// model can be given: Wine's null driver has one monitor without a taskbar.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <vector>

#include "include/kiv.h"
#include "model/control.h"

namespace {

namespace control = win32model::control;

using Edges = std::array<long, 4>;

Edges EdgesOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Left of the primary, no taskbar; the primary, with a 40-pixel taskbar at
// the bottom; right of it and higher up, larger, with a taskbar too.
constexpr RECT kLeft = {-800, 0, 0, 600};
constexpr RECT kPrimary = {0, 0, 1024, 768};
constexpr RECT kPrimaryWork = {0, 0, 1024, 728};
constexpr RECT kRight = {1024, -200, 2304, 824};
constexpr RECT kRightWork = {1024, -200, 2304, 784};

class FormMonitorsTest : public testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    control::SetMonitors({{kLeft, kLeft}, {kPrimary, kPrimaryWork}, {kRight, kRightWork}});
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.lpszClassName = L"KivMonitorsForm";
    RegisterClassExW(&window_class);
  }
  void TearDown() override { control::Reset(); }

  HWND Form(RECT rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    return CreateWindowExW(0, L"KivMonitorsForm", L"kiv", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
  }

  static Edges WindowEdges(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return EdgesOf(rect);
  }
};

TEST_F(FormMonitorsTest, FullScreenCoversASecondMonitorAwayFromTheOrigin) {
  // From each state the form ends over the monitor it is on, including a
  // minimised one, which Win32 parks far off screen nearer another monitor.
  for (kiv::FormState from : {kiv::NORMAL, kiv::MAXIMIZED, kiv::MINIMIZED}) {
    SCOPED_TRACE(from);
    HWND form = Form({1200, 100, 1600, 400});
    kiv::SetState(form, from, true);
    kiv::SetState(form, kiv::FULLSCREEN, true);
    EXPECT_EQ(WindowEdges(form), EdgesOf(kRight));
    EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);
    DestroyWindow(form);
  }
}

TEST_F(FormMonitorsTest, AFormOverTheWorkAreaOnlyIsNotFullScreen) {
  HWND form = Form(kPrimaryWork);
  EXPECT_EQ(kiv::GetState(form), kiv::NORMAL);
  SetWindowPos(form, nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
  EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);
}

TEST_F(FormMonitorsTest, MaximisedFormsReadMaximizedWhateverTheyCover) {
  // A framed form maximises over the work area, its frame beyond the edges;
  // a plain popup over the whole monitor, taskbar included.
  HWND framed = Form({1200, 100, 1600, 400});
  kiv::SetState(framed, kiv::MAXIMIZED, false);
  EXPECT_EQ(WindowEdges(framed), (Edges{1020, -204, 2308, 788}));
  EXPECT_EQ(kiv::GetState(framed), kiv::MAXIMIZED);
  HWND popup = Form({100, 100, 500, 400}, WS_POPUP | WS_VISIBLE);
  kiv::SetState(popup, kiv::MAXIMIZED, false);
  EXPECT_EQ(WindowEdges(popup), EdgesOf(kPrimary));
  EXPECT_EQ(kiv::GetState(popup), kiv::MAXIMIZED);
}

TEST_F(FormMonitorsTest, TheWorkspaceIsTheWorkAreaOfTheFormsMonitor) {
  HWND on_primary = Form({100, 100, 500, 400});
  RECT work = kiv::GetWorkspaceRect(on_primary);
  EXPECT_EQ(EdgesOf(work), EdgesOf(kPrimaryWork));
  EXPECT_LT(work.bottom, kiv::GetMonitorInformation(on_primary).rcMonitor.bottom);  // above the taskbar
  EXPECT_EQ(EdgesOf(kiv::GetWorkspaceRect(Form({1200, 100, 1600, 400}))), EdgesOf(kRightWork));
  EXPECT_EQ(EdgesOf(kiv::GetWorkspaceRect(Form({-600, 100, -200, 400}))), EdgesOf(kLeft));
}

TEST_F(FormMonitorsTest, AFormBelongsToTheMonitorWithMostOfItOrElseTheNearest) {
  struct Case {
    RECT form;
    RECT monitor;
  };
  const Case cases[] = {
      {{900, 100, 1300, 400}, kRight},    // 124 pixels wide on the primary, 276 on the right
      {{700, 100, 1100, 400}, kPrimary},  // 324 against 76
      {{-300, 100, 200, 400}, kLeft},     // 300 against 200
      {{1000, -150, 1100, -50}, kRight},  // above the primary, beside the right one
      {{3000, 0, 3400, 300}, kRight},     // off screen, to the right
      {{-5000, 0, -4600, 300}, kLeft},
      {{100, 2000, 500, 2300}, kPrimary},  // below: 1232 down, against 524 across and 1176 down
      {{-500, 650, -100, 900}, kLeft},     // 50 below the left one, 100 left of the primary
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::PrintToString(EdgesOf(each.form)));
    HWND form = Form(each.form, WS_POPUP);
    MONITORINFO info = kiv::GetMonitorInformation(form);
    EXPECT_EQ(EdgesOf(info.rcMonitor), EdgesOf(each.monitor));
    EXPECT_EQ(info.dwFlags, each.monitor.left == 0 && each.monitor.top == 0 ? MONITORINFOF_PRIMARY : 0u);
    DestroyWindow(form);
  }
}

TEST_F(FormMonitorsTest, AMinimisedWindowBelongsToTheMonitorOfItsRestoredPlace) {
  HWND form = Form({1200, 100, 1600, 400});
  ShowWindow(form, SW_SHOWMINIMIZED);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONULL), &info);
  EXPECT_EQ(EdgesOf(info.rcMonitor), EdgesOf(kRight));
  // Its maximised place too is on that monitor.
  ShowWindow(form, SW_SHOWMAXIMIZED);
  EXPECT_EQ(WindowEdges(form), (Edges{1020, -204, 2308, 788}));
}

TEST_F(FormMonitorsTest, SystemMetricsDescribeTheScreenAndTheVirtualScreen) {
  const struct {
    int index;
    int value;
  } cases[] = {
      {SM_CMONITORS, 3},          {SM_CXSCREEN, 1024},        {SM_CYSCREEN, 768},
      {SM_XVIRTUALSCREEN, -800},  {SM_YVIRTUALSCREEN, -200},  {SM_CXVIRTUALSCREEN, 3104},
      {SM_CYVIRTUALSCREEN, 1024}, {SM_CXMAXTRACK, 3104 + 12}, {SM_CYMAXTRACK, 1024 + 12},
  };
  for (const auto& each : cases) EXPECT_EQ(GetSystemMetrics(each.index), each.value) << each.index;
}

}  // namespace
