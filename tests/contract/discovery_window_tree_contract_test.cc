// The window-tree calls the lookups stand on (Z order, children, ancestors,
// parents, owners), as Windows answers them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "support.h"

namespace {

using kiv_test::RecordingClass;

constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// The top-level windows from the top of the Z order, as GW_HWNDNEXT walks.
std::vector<HWND> ZOrder() {
  std::vector<HWND> order;
  for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    order.push_back(window);
  }
  return order;
}

// Whether upper comes before lower in the list.
bool Above(const std::vector<HWND>& order, HWND upper, HWND lower) {
  auto a = std::find(order.begin(), order.end(), upper);
  auto b = std::find(order.begin(), order.end(), lower);
  return a != order.end() && b != order.end() && a < b;
}

struct Enumerated {
  std::vector<HWND> windows;
  size_t stop_after = 0;  // 0: never stop
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* out = reinterpret_cast<Enumerated*>(param);
  out->windows.push_back(window);
  return out->stop_after == 0 || out->windows.size() < out->stop_after;
}

TEST(DiscoveryWindowTreeContract, NewTopLevelWindowsGoOnTopAndSetWindowPosReordersThem) {
  RecordingClass frame;
  HWND first = frame.Create();
  HWND second = frame.Create();
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Above(ZOrder(), second, first));
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
  ASSERT_TRUE(SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, kKeepPlace));
  EXPECT_TRUE(Above(ZOrder(), first, second));
  ASSERT_TRUE(SetWindowPos(first, second, 0, 0, 0, 0, kKeepPlace));  // just below second
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
}

TEST(DiscoveryWindowTreeContract, ChildrenKeepTheOrderTheyWereMadeIn) {
  RecordingClass frame;
  HWND parent = frame.Create();
  HWND first = frame.Create(WS_CHILD, parent, 0, {0, 0, 10, 10});
  HWND second = frame.Create(WS_CHILD, parent, 0, {0, 0, 10, 10});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(GetTopWindow(parent), first);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(FindWindowExW(parent, nullptr, nullptr, nullptr), first);
  EXPECT_EQ(FindWindowExW(parent, first, nullptr, nullptr), second);
  EXPECT_EQ(FindWindowExW(first, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetTopWindow(first), nullptr);
}

TEST(DiscoveryWindowTreeContract, EnumChildWindowsWalksEveryDescendantDepthFirst) {
  RecordingClass frame;
  HWND top = frame.Create();
  HWND a = frame.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  HWND a1 = frame.Create(WS_CHILD, a, 0, {0, 0, 5, 5});
  HWND a1x = frame.Create(WS_CHILD, a1, 0, {0, 0, 2, 2});
  HWND b = frame.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  ASSERT_TRUE(a && a1 && a1x && b);
  Enumerated all;
  EXPECT_TRUE(EnumChildWindows(top, &Collect, reinterpret_cast<LPARAM>(&all)));
  EXPECT_EQ(all.windows, (std::vector<HWND>{a, a1, a1x, b}));
  // FALSE from the callback ends the walk, and the call then answers FALSE.
  Enumerated two;
  two.stop_after = 2;
  EXPECT_FALSE(EnumChildWindows(top, &Collect, reinterpret_cast<LPARAM>(&two)));
  EXPECT_EQ(two.windows, (std::vector<HWND>{a, a1}));
  // Nothing to enumerate answers FALSE too.
  Enumerated none;
  EXPECT_FALSE(EnumChildWindows(b, &Collect, reinterpret_cast<LPARAM>(&none)));
  EXPECT_TRUE(none.windows.empty());
}

TEST(DiscoveryWindowTreeContract, AncestorsOfChildAndTopLevelWindows) {
  RecordingClass frame;
  HWND top = frame.Create();
  HWND child = frame.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  HWND grandchild = frame.Create(WS_CHILD, child, 0, {0, 0, 5, 5});
  HWND popup = frame.Create(WS_POPUP, grandchild);  // owned by the root of its parent argument
  ASSERT_TRUE(child && grandchild && popup);
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(grandchild, GA_PARENT), child);
  EXPECT_EQ(GetAncestor(top, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(popup, GA_ROOT), popup);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(nullptr, GA_ROOT), nullptr);
}

TEST(DiscoveryWindowTreeContract, GetParentReportsTheParentOfAChildAndTheOwnerOfAPopUp) {
  RecordingClass frame;
  HWND top = frame.Create(WS_OVERLAPPEDWINDOW);
  HWND child = frame.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  HWND popup = frame.Create(WS_POPUP, child);
  HWND owned = frame.Create(WS_OVERLAPPED, top);
  // WS_POPUP decides first: with WS_CHILD too the window is an owned
  // top-level window.
  HWND both = frame.Create(WS_CHILD | WS_POPUP, child, 0, {0, 0, 10, 10});
  ASSERT_TRUE(child && popup && owned && both);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetParent(both), top);
  EXPECT_EQ(GetAncestor(both, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(DiscoveryWindowTreeContract, WindowsBelongToTheirCreatingThreadAndProcess) {
  RecordingClass frame;
  HWND top = frame.Create();
  HWND child = frame.Create(WS_CHILD, top, 0, {0, 0, 10, 10});
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(child, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());
  DestroyWindow(top);
  process = 12345;
  EXPECT_EQ(GetWindowThreadProcessId(top, &process), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
