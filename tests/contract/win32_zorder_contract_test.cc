// The Z order as Wine keeps it: owned windows above their owner, the
// top-most band, and what SetWindowPos does with each kind of insert-after.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::RecordingClass;
using kiv_test::WindowEdges;
using kiv_test::ZOrderOf;

constexpr UINT kOnlyOrder = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

bool TopMost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// An owner with an owned popup and an owned overlapped window, and a window
// of no one's: the order and the top-most flags after each call, as Wine
// answers them.
TEST(Win32ZOrderContract, OwnedWindowsStayAboveTheirOwner) {
  RecordingClass windows;
  HWND owner = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND popup = windows.Create(WS_POPUP | WS_VISIBLE, owner);
  HWND owned = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
  const std::vector<HWND> all = {owner, other, popup, owned};
  ASSERT_EQ(ZOrderOf(all), (std::vector<HWND>{owned, popup, other, owner}));
  struct Step {
    const char* what;
    HWND window;
    HWND insert_after;
    std::vector<HWND> order;
    std::vector<HWND> top_most;
  };
  const Step steps[] = {
      {"other to the top", other, HWND_TOP, {other, owned, popup, owner}, {}},
      // Raising the owner raises what it owns with it, above it.
      {"owner to the top", owner, HWND_TOP, {owned, popup, owner, other}, {}},
      {"other to the top again", other, HWND_TOP, {other, owned, popup, owner}, {}},
      {"owner after other", owner, other, {other, owned, popup, owner}, {}},
      // An owned window goes no lower than just above its owner.
      {"popup to the bottom", popup, HWND_BOTTOM, {other, owned, popup, owner}, {}},
      {"owned to the bottom", owned, HWND_BOTTOM, {other, popup, owned, owner}, {}},
      {"owner to the bottom", owner, HWND_BOTTOM, {other, popup, owned, owner}, {}},
      // Making the owner top-most moves what it owns up first: the first of
      // them into the top-most band, the owner after the last, out of it
      // (Wine's order; Windows documents the owned windows following).
      {"owner top-most", owner, HWND_TOPMOST, {popup, owned, owner, other}, {popup}},
      {"other to the top, below the band", other, HWND_TOP, {popup, other, owned, owner}, {popup}},
      {"owner not top-most: no effect", owner, HWND_NOTOPMOST, {popup, other, owned, owner}, {popup}},
      {"popup not top-most: first below the band", popup, HWND_NOTOPMOST, {popup, other, owned, owner}, {}},
      {"owned top-most", owned, HWND_TOPMOST, {owned, popup, other, owner}, {owned}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(SetWindowPos(step.window, step.insert_after, 0, 0, 0, 0, kOnlyOrder));
    EXPECT_EQ(ZOrderOf(all), step.order);
    for (HWND each : all) {
      bool expected = std::find(step.top_most.begin(), step.top_most.end(), each) != step.top_most.end();
      EXPECT_EQ(TopMost(each), expected);
    }
  }
}

TEST(Win32ZOrderContract, ChildrenKeepTheTopMostFlagAndTheOrderAsTopLevelWindowsDo) {
  RecordingClass windows;
  HWND parent = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND first = windows.Create(WS_CHILD | WS_VISIBLE, parent, 0, {0, 0, 10, 10});
  HWND second = windows.Create(WS_CHILD | WS_VISIBLE, parent, 0, {0, 0, 10, 10});
  HWND third = windows.Create(WS_CHILD | WS_VISIBLE, parent, 0, {0, 0, 10, 10});
  // New children go to the bottom.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
  SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
  EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), second);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), first);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), third);
  // HWND_NOTOPMOST changes nothing for a child that is not top-most.
  SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), first);
  EXPECT_FALSE(TopMost(first));
  SetWindowPos(third, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder);
  EXPECT_TRUE(TopMost(third));
  EXPECT_EQ(GetWindow(parent, GW_CHILD), third);
  SetWindowPos(third, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder);
  EXPECT_FALSE(TopMost(third));
  SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder);
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
  EXPECT_FALSE(TopMost(second));
}

// Wine moves and sizes the window only when the insert-after window is one
// of its siblings (or itself); for any other window it does nothing and
// reports success, for the desktop it fails.
TEST(Win32ZOrderContract, WhatTheInsertAfterWindowIsDecidesWhetherAnythingHappens) {
  RecordingClass windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 10, 10});
  HWND sibling = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 10, 10});
  HWND elsewhere = windows.Create(WS_CHILD | WS_VISIBLE, other, 0, {0, 0, 10, 10});
  DestroyWindow(windows.Create(WS_POPUP));
  HWND gone = windows.Create(WS_POPUP);
  DestroyWindow(gone);
  struct Case {
    const char* what;
    HWND window;
    HWND insert_after;
    BOOL result;
    DWORD error;
    bool moved;
  };
  const Case cases[] = {
      {"a top-level window after another", form, other, TRUE, 0, true},
      {"after itself", form, form, TRUE, 0, true},
      {"a child after its sibling", child, sibling, TRUE, 0, true},
      {"a child after another parent's child", child, elsewhere, TRUE, 0, false},
      {"a child after a top-level window", child, other, TRUE, 0, false},
      {"a top-level window after a child", form, child, TRUE, 0, false},
      {"after the desktop", form, GetDesktopWindow(), FALSE, 0, false},
      {"a child after the desktop", child, GetDesktopWindow(), FALSE, 0, false},
      {"after no window", form, gone, FALSE, ERROR_INVALID_WINDOW_HANDLE, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    SetWindowPos(each.window, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    Edges before = WindowEdges(each.window);
    SetLastError(0);
    EXPECT_EQ(SetWindowPos(each.window, each.insert_after, 5, 6, 150, 160, SWP_NOACTIVATE), each.result);
    EXPECT_EQ(GetLastError(), each.error);
    EXPECT_EQ(WindowEdges(each.window) != before, each.moved);
  }
}

TEST(Win32ZOrderContract, TheDesktopTakesNoPartInSetWindowPos) {
  RecordingClass windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetActiveWindow(), other);
  SetLastError(0);
  EXPECT_FALSE(SetWindowPos(GetDesktopWindow(), nullptr, 0, 0, 10, 10, SWP_NOZORDER));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(WindowEdges(GetDesktopWindow()), (Edges{0, 0, 1024, 768}));
  // Nor is anything activated when it is the insert-after window.
  EXPECT_FALSE(SetWindowPos(form, GetDesktopWindow(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_TRUE(SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_EQ(GetActiveWindow(), form);
}

// A window made with a top-most owner is top-most, and goes directly above
// its owner (below what the owner owns already); HWND_NOTOPMOST cannot take
// it out of the band while the owner is in it.
TEST(Win32ZOrderContract, AWindowMadeWithATopMostOwnerIsTopMostAboveIt) {
  RecordingClass windows;
  HWND below = windows.Create(WS_POPUP | WS_VISIBLE);
  HWND owner = windows.Create(WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder));
  HWND first = windows.Create(WS_POPUP | WS_VISIBLE, owner);
  EXPECT_EQ(ZOrderOf({below, owner, first}), (std::vector<HWND>{first, owner, below}));
  HWND second = windows.Create(WS_POPUP, owner);
  const std::vector<HWND> all = {below, owner, first, second};
  EXPECT_EQ(ZOrderOf(all), (std::vector<HWND>{first, second, owner, below}));
  EXPECT_TRUE(TopMost(first));
  EXPECT_TRUE(TopMost(second));
  EXPECT_TRUE(SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder));
  EXPECT_TRUE(TopMost(first));
  EXPECT_EQ(ZOrderOf(all), (std::vector<HWND>{second, first, owner, below}));
}

// A SetWindowPos that activates a top-level window brings it to the top,
// whatever it was asked (SWP_NOZORDER and HWND_BOTTOM included), unless it
// is made top-most or not; children keep their order.
TEST(Win32ZOrderContract, ASetWindowPosThatActivatesBringsTheWindowToTheTop) {
  RecordingClass windows;
  HWND x = windows.Create(WS_POPUP | WS_VISIBLE);
  HWND y = windows.Create(WS_POPUP | WS_VISIBLE);
  HWND w = windows.Create(WS_POPUP | WS_VISIBLE);
  const std::vector<HWND> all = {x, y, w};
  ASSERT_EQ(ZOrderOf(all), (std::vector<HWND>{w, y, x}));
  struct Step {
    const char* what;
    HWND window;
    HWND insert_after;
    UINT flags;
    std::vector<HWND> order;
  };
  const Step steps[] = {
      {"moved, the order to be kept", x, nullptr, SWP_NOSIZE | SWP_NOZORDER, {x, w, y}},
      {"to the bottom", y, HWND_BOTTOM, SWP_NOSIZE | SWP_NOMOVE, {y, x, w}},
      {"first already, after the last", y, w, SWP_NOSIZE | SWP_NOMOVE, {y, x, w}},
      {"after another, not activated", y, w, kOnlyOrder, {x, w, y}},
      {"to the bottom, hidden", x, HWND_BOTTOM, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW, {w, y, x}},
      {"shown again", x, nullptr, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW, {x, w, y}},
      {"not top-most, as it is", y, HWND_NOTOPMOST, SWP_NOSIZE | SWP_NOMOVE, {x, w, y}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(SetWindowPos(step.window, step.insert_after, 10, 10, 0, 0, step.flags));
    EXPECT_EQ(ZOrderOf(all), step.order);
  }
  HWND first = windows.Create(WS_CHILD | WS_VISIBLE, x, 0, {0, 0, 10, 10});
  HWND second = windows.Create(WS_CHILD | WS_VISIBLE, x, 0, {0, 0, 10, 10});
  EXPECT_TRUE(SetWindowPos(second, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(GetWindow(x, GW_CHILD), first);
  EXPECT_TRUE(SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_EQ(GetWindow(x, GW_CHILD), second);
}

// Placed after a plain window, an active top-most window that is first
// already goes to the top, where it is: nothing changes, and it hears only
// WM_WINDOWPOSCHANGING, with the window it was given.
TEST(Win32ZOrderContract, AnActiveTopMostWindowPlacedAfterAPlainOneStaysWhereItIs) {
  RecordingClass windows;
  HWND plain = windows.Create(WS_POPUP | WS_VISIBLE);
  HWND top_most = windows.Create(WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(SetWindowPos(top_most, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder));
  ASSERT_EQ(GetActiveWindow(), top_most);
  WINDOWPOS asked = {};
  windows.answer = [&](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT*) {
    if (message == WM_WINDOWPOSCHANGING) asked = *reinterpret_cast<WINDOWPOS*>(lparam);
    return false;
  };
  windows.Clear();
  EXPECT_TRUE(SetWindowPos(top_most, plain, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  std::vector<UINT> heard;
  for (const auto& each : windows.Messages()) heard.push_back(each.message);
  EXPECT_EQ(heard, (std::vector<UINT>{WM_WINDOWPOSCHANGING}));
  EXPECT_EQ(asked.hwndInsertAfter, plain);
  EXPECT_EQ(asked.flags, static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_TRUE(TopMost(top_most));
  EXPECT_EQ(ZOrderOf({plain, top_most}), (std::vector<HWND>{top_most, plain}));
}

}  // namespace
