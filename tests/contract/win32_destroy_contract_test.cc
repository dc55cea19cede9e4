// What goes with a destroyed window and what outlives it, as Wine has it:
// owned windows, and windows made while their parent or owner is destroyed.
#include <gtest/gtest.h>
#include <windows.h>

#include "support.h"

namespace {

using kiv_test::RecordingClass;

// Only an owner that is no child window destroys what it owns; the windows
// of any other outlive it and keep its handle as their owner.
TEST(Win32DestroyContract, OnlyAnOwnerWithoutWsChildDestroysWhatItOwns) {
  struct Case {
    const char* what;
    DWORD style;
    bool in_parent;    // a child of a top-level window, else of the desktop
    bool destroy_top;  // destroy the top-level window the owner is in
    bool owned_live;
  };
  const Case cases[] = {
      {"popup", WS_POPUP, false, false, false},
      {"overlapped", WS_OVERLAPPEDWINDOW, false, false, false},
      {"child", WS_CHILD, true, false, true},
      {"child, with its parent", WS_CHILD, true, true, true},
      {"child of the desktop", WS_CHILD, false, false, true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    RecordingClass windows;
    HWND top = windows.Create(WS_OVERLAPPEDWINDOW);
    HWND parent = each.in_parent ? top : (each.style & WS_CHILD) ? GetDesktopWindow() : nullptr;
    HWND owner = windows.Create(each.style, parent, 0, {0, 0, 50, 50});
    ASSERT_NE(owner, nullptr);
    HWND popup = windows.Create(WS_POPUP);
    HWND overlapped = windows.Create(WS_OVERLAPPEDWINDOW);
    for (HWND owned : {popup, overlapped}) {
      SetWindowLongPtrW(owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
      ASSERT_EQ(GetWindow(owned, GW_OWNER), owner);
    }
    EXPECT_TRUE(DestroyWindow(each.destroy_top ? top : owner));
    EXPECT_FALSE(IsWindow(owner));
    for (HWND owned : {popup, overlapped}) {
      EXPECT_EQ(IsWindow(owned) != FALSE, each.owned_live);
      if (each.owned_live) {
        EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
      }
    }
  }
}

// A child made while its parent hears WM_DESTROY goes with it; once the
// parent hears WM_NCDESTROY it takes no child. Popups it owns made then
// outlive it.
TEST(Win32DestroyContract, WindowsMadeWhileTheirParentIsDestroyed) {
  RecordingClass windows;
  HWND dying = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND late_child = nullptr;
  HWND late_popup = nullptr;
  HWND last_child = nullptr;
  HWND last_popup = nullptr;
  DWORD last_child_error = 0;
  HWND late_child_root = nullptr;
  HWND late_child_parent = nullptr;
  windows.answer = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (window == dying && message == WM_DESTROY) {
      late_child = windows.Create(WS_CHILD | WS_VISIBLE, dying, 0, {0, 0, 10, 10});
      late_popup = windows.Create(WS_POPUP, dying);
    } else if (window == dying && message == WM_NCDESTROY) {
      SetLastError(0);
      last_child = windows.Create(WS_CHILD, dying, 0, {0, 0, 10, 10});
      last_child_error = GetLastError();
      last_popup = windows.Create(WS_POPUP, dying);
    } else if (window == late_child && message == WM_NCDESTROY) {
      late_child_root = GetAncestor(window, GA_ROOT);
      late_child_parent = GetAncestor(window, GA_PARENT);
    }
    return false;
  };
  ASSERT_TRUE(DestroyWindow(dying));
  ASSERT_NE(late_child, nullptr);
  EXPECT_FALSE(IsWindow(late_child));
  int destroy = 0;
  int nc_destroy = 0;
  for (const auto& each : windows.Messages()) {
    if (each.window != late_child) continue;
    destroy += each.message == WM_DESTROY;
    nc_destroy += each.message == WM_NCDESTROY;
  }
  EXPECT_EQ(destroy, 1);
  EXPECT_EQ(nc_destroy, 1);
  EXPECT_EQ(late_child_root, dying);  // in its WM_NCDESTROY, still inside its parent
  EXPECT_EQ(late_child_parent, dying);
  EXPECT_EQ(GetAncestor(late_child, GA_ROOT), nullptr);
  EXPECT_EQ(last_child, nullptr);
  EXPECT_EQ(last_child_error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  for (HWND popup : {late_popup, last_popup}) {
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), dying);
    EXPECT_EQ(GetAncestor(popup, GA_ROOT), popup);
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), dying);
  }
}

// A child that destroys itself again while its parent's destruction tells
// it so is destroyed twice over, as Wine does it: the messages come again,
// and it is gone once.
TEST(Win32DestroyContract, AChildDestroyedAgainWhileItsParentIsDestroyed) {
  struct Case {
    UINT heard;
    int destroy, nc_destroy;
  };
  const Case cases[] = {{WM_DESTROY, 2, 1}, {WM_NCDESTROY, 2, 2}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.heard);
    RecordingClass windows;
    HWND parent = windows.Create(WS_OVERLAPPEDWINDOW);
    HWND child = windows.Create(WS_CHILD, parent, 0, {0, 0, 10, 10});
    bool again = true;
    windows.answer = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
      if (window == child && message == each.heard && again) {
        again = false;
        EXPECT_TRUE(DestroyWindow(child));
      }
      return false;
    };
    EXPECT_TRUE(DestroyWindow(parent));
    int destroy = 0;
    int nc_destroy = 0;
    for (const auto& heard : windows.Messages()) {
      if (heard.window != child) continue;
      destroy += heard.message == WM_DESTROY;
      nc_destroy += heard.message == WM_NCDESTROY;
    }
    EXPECT_EQ(destroy, each.destroy);
    EXPECT_EQ(nc_destroy, each.nc_destroy);
    EXPECT_FALSE(IsWindow(child));
  }
}

}  // namespace
