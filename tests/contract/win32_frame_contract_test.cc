// The frame and the client area as Wine makes them: WM_NCCALCSIZE decides the
// client area, DefWindowProcW's answer takes the frame of the window's styles
// off, and a window's own answer stands. What frameless hosts rely on.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::EdgesOf;
using kiv_test::RecordingClass;
using kiv_test::WindowEdges;

Edges ClientEdges(HWND window) {
  RECT client = {1, 1, 1, 1};
  GetClientRect(window, &client);
  return EdgesOf(client);
}

POINT ClientOrigin(HWND window) {
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

// The messages of interest here, in the order they came.
std::vector<UINT> Sequence(const RecordingClass& windows) {
  std::vector<UINT> sequence;
  for (const auto& each : windows.Messages()) {
    switch (each.message) {
      case WM_GETMINMAXINFO:
      case WM_NCCREATE:
      case WM_NCCALCSIZE:
      case WM_CREATE:
      case WM_SIZE:
      case WM_MOVE:
      case WM_WINDOWPOSCHANGED: sequence.push_back(each.message); break;
    }
  }
  return sequence;
}

TEST(Win32FrameContract, CreatingAWindowAsksForItsLimitsAndItsClientAreaBeforeWmCreate) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<UINT> sequence;
  };
  // An overlapped window hears its size and place only when first shown.
  const Case cases[] = {
      {"overlapped", WS_OVERLAPPED, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}},
      {"sizable popup",
       WS_POPUP | WS_THICKFRAME,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"popup", WS_POPUP | WS_CAPTION, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    RecordingClass windows;
    ASSERT_NE(windows.Create(each.style), nullptr);
    EXPECT_EQ(Sequence(windows), each.sequence);
    auto calc = windows.Messages(WM_NCCALCSIZE, WM_NCCALCSIZE);
    ASSERT_EQ(calc.size(), 1u);
    EXPECT_EQ(calc[0].wparam, static_cast<WPARAM>(FALSE));
  }
}

TEST(Win32FrameContract, AnOverlappedWindowGetsACaptionAndItsClientAreaInsideTheFrame) {
  RecordingClass windows;
  HWND window = windows.Create(WS_OVERLAPPED, nullptr, 0, {10, 20, 210, 220});
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), static_cast<DWORD>(WS_CAPTION | WS_CLIPSIBLINGS));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_WINDOWEDGE));
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 194, 175}));
  POINT origin = ClientOrigin(window);
  EXPECT_EQ(origin.x, 13);
  EXPECT_EQ(origin.y, 42);
  // The first show tells the window its client area, after the change.
  windows.Clear();
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(Sequence(windows), (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  auto sizes = windows.Messages(WM_SIZE, WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lparam, MAKELPARAM(194, 175));
  auto moves = windows.Messages(WM_MOVE, WM_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].lparam, MAKELPARAM(13, 42));
  ShowWindow(window, SW_HIDE);
  windows.Clear();
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(Sequence(windows), (std::vector<UINT>{WM_WINDOWPOSCHANGED}));
}

TEST(Win32FrameContract, WmNcCalcSizeAtCreationCarriesTheScreenRectangle) {
  std::vector<Edges> asked;  // outlives the windows, which are told of their end
  RecordingClass windows;
  windows.answer = [&](HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT*) {
    if (message == WM_NCCALCSIZE && !wparam) asked.push_back(EdgesOf(*reinterpret_cast<RECT*>(lparam)));
    return false;
  };
  HWND parent = windows.Create(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, nullptr, 0, {10, 20, 210, 220});
  HWND child = windows.Create(WS_CHILD | WS_BORDER, parent, 0, {5, 6, 55, 66});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (Edges{10, 20, 210, 220}));
  EXPECT_EQ(asked[1], (Edges{18, 29, 68, 89}));  // the parent's client area starts at (13, 23)
  EXPECT_EQ(WindowEdges(child), (Edges{18, 29, 68, 89}));
  EXPECT_EQ(ClientEdges(child), (Edges{0, 0, 48, 58}));
  // A child hears where its client area is in its parent's.
  auto moves = windows.Messages(WM_MOVE, WM_MOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().window, child);
  EXPECT_EQ(moves.back().lparam, MAKELPARAM(6, 7));
}

TEST(Win32FrameContract, AWindowsOwnWmNcCalcSizeAnswerIsItsClientArea) {
  bool frameless = false;
  std::vector<NCCALCSIZE_PARAMS> asked;
  RecordingClass windows;
  windows.answer = [&](HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (message != WM_NCCALCSIZE || !wparam) return false;
    asked.push_back(*reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam));
    if (!frameless) return false;
    *result = 0;  // the whole window is client area
    return true;
  };
  HWND window = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {10, 20, 210, 220});
  ASSERT_EQ(ClientEdges(window), (Edges{0, 0, 192, 173}));
  frameless = true;
  asked.clear();
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(EdgesOf(asked[0].rgrc[0]), (Edges{10, 20, 210, 220}));  // the new window rectangle
  EXPECT_EQ(EdgesOf(asked[0].rgrc[1]), (Edges{10, 20, 210, 220}));  // the old one
  EXPECT_EQ(EdgesOf(asked[0].rgrc[2]), (Edges{14, 43, 206, 216}));  // the old client area
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 200, 200}));
  POINT origin = ClientOrigin(window);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, 20);
  // A move alone asks nothing: the client area moves with the window.
  asked.clear();
  frameless = false;
  SetWindowPos(window, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 200, 200}));
  EXPECT_EQ(ClientOrigin(window).x, 30);
  // A change of size asks again, and DefWindowProcW's answer has the frame.
  SetWindowPos(window, nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 112, 73}));
}

TEST(Win32FrameContract, DefWindowProcLeavesAMinimisedWindowAnEmptyClientAreaAtItsCorner) {
  std::vector<Edges> answered;
  RecordingClass windows;
  windows.answer = [&](HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (message != WM_NCCALCSIZE || !wparam) return false;
    *result = DefWindowProcW(window, message, wparam, lparam);
    answered.push_back(EdgesOf(reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]));
    return true;
  };
  HWND window = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {10, 20, 210, 220});
  answered.clear();
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0], (Edges{-32000, -32000, -32000, -32000}));
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 0, 0}));
  ShowWindow(window, SW_RESTORE);
  ASSERT_EQ(answered.size(), 2u);
  EXPECT_EQ(answered[1], (Edges{14, 43, 206, 216}));
  EXPECT_EQ(ClientEdges(window), (Edges{0, 0, 192, 173}));
}

TEST(Win32FrameContract, TheWindowsOwnTrackSizesHoldFromCreation) {
  struct Case {
    const char* what;
    DWORD style;
    Edges created;
  };
  // Asked for 50x50 with a minimum of 300x250; a plain popup is not asked.
  const Case cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, {10, 20, 310, 270}},
      {"sizable popup", WS_POPUP | WS_THICKFRAME, {10, 20, 310, 270}},
      {"popup", WS_POPUP, {10, 20, 60, 70}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    RecordingClass windows;
    windows.answer = [](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT* result) {
      if (message != WM_GETMINMAXINFO) return false;
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {300, 250};
      *result = 0;
      return true;
    };
    HWND window = windows.Create(each.style, nullptr, 0, {10, 20, 60, 70});
    EXPECT_EQ(WindowEdges(window), each.created);
  }
}

// Wine keeps coordinates and sizes within 16 bits before the window hears of
// them; the rectangle's far edges may lie beyond.
TEST(Win32FrameContract, PositionsAndSizesAreClampedBeforeWmWindowPosChanging) {
  struct Case {
    int x, y, cx, cy;
    Edges changing;  // x, y, cx, cy
    Edges result;
  };
  const Case cases[] = {
      {100, 100, INT_MAX, 600, {100, 100, 32767, 600}, {100, 100, 32867, 700}},
      {-32769, -40000, 100, 100, {-32768, -32768, 100, 100}, {-32768, -32768, -32668, -32668}},
      {INT_MAX, INT_MAX, 100, 100, {32767, 32767, 100, 100}, {32767, 32767, 32867, 32867}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {-32768, -32768, 32767, 32767}, {-32768, -32768, -1, -1}},
      {40000, 0, 40000, 10, {32767, 0, 32767, 10}, {32767, 0, 65534, 10}},
  };
  std::vector<WINDOWPOS> changing;
  RecordingClass windows;
  windows.answer = [&](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT*) {
    if (message == WM_WINDOWPOSCHANGING) changing.push_back(*reinterpret_cast<WINDOWPOS*>(lparam));
    return false;
  };
  HWND window = windows.Create(WS_POPUP | WS_VISIBLE, nullptr, 0, {10, 20, 210, 220});
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.x) + " " + std::to_string(each.cx));
    changing.clear();
    EXPECT_TRUE(SetWindowPos(window, nullptr, each.x, each.y, each.cx, each.cy, SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_EQ(changing.size(), 1u);
    EXPECT_EQ((Edges{changing[0].x, changing[0].y, changing[0].cx, changing[0].cy}), each.changing);
    EXPECT_EQ(WindowEdges(window), each.result);
    EXPECT_EQ(ClientEdges(window), (Edges{0, 0, each.changing[2], each.changing[3]}));
  }
  // An overlapped window is held to its largest track size as well.
  HWND overlapped = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {10, 20, 210, 220});
  SetWindowPos(overlapped, nullptr, 100, 100, INT_MAX, 600, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowEdges(overlapped), (Edges{100, 100, 1136, 700}));
}

// Far out at the ends of the integers: a window is made with its far edges
// kept within them, and the monitor functions answer without overflowing.
TEST(Win32FrameContract, EdgesAtTheEndsOfTheIntegersStayWithinThem) {
  RecordingClass windows;
  // 100 by 100 at (INT_MAX - 10, INT_MAX - 10): a RECT cannot say where it
  // would end.
  HWND far_out = CreateWindowExW(0, windows.name().c_str(), L"", WS_POPUP, INT_MAX - 10, INT_MAX - 10, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowEdges(far_out), (Edges{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}));
  EXPECT_EQ(ClientEdges(far_out), (Edges{0, 0, 10, 10}));
  DestroyWindow(far_out);
  HWND huge = CreateWindowExW(0, windows.name().c_str(), L"", WS_POPUP, -100, -100, INT_MAX, INT_MAX, nullptr, nullptr,
                              nullptr, nullptr);
  EXPECT_EQ(WindowEdges(huge), (Edges{-100, -100, INT_MAX - 100, INT_MAX - 100}));
  EXPECT_EQ(ClientEdges(huge), (Edges{0, 0, INT_MAX, INT_MAX}));
  DestroyWindow(huge);
  HWND overlapped = CreateWindowExW(0, windows.name().c_str(), L"", WS_OVERLAPPEDWINDOW, INT_MIN + 5, 0, INT_MAX, 100,
                                    nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowEdges(overlapped), (Edges{INT_MIN + 5, 0, INT_MIN + 5 + 1036, 100}));  // the largest track size
  DestroyWindow(overlapped);

  const RECT corner = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  EXPECT_EQ(MonitorFromRect(&corner, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_NE(MonitorFromRect(&corner, MONITOR_DEFAULTTONEAREST), nullptr);
  const RECT everything = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_NE(MonitorFromRect(&everything, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{INT_MAX, INT_MAX}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_NE(MonitorFromPoint(POINT{INT_MAX, INT_MAX}, MONITOR_DEFAULTTONEAREST), nullptr);
}

}  // namespace
