// What the model's menus do where Wine and Windows differ, and the menu
// controls of control.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/control.h"
#include "model_window_test.h"

namespace {

namespace control = win32model::control;

using MenuModelTest = kiv_test::ModelWindowTest;

// Windows' seven items; Wine adds a separator and "About Wine" after Close.
TEST_F(MenuModelTest, SystemMenuIsWindowsOwnSevenItems) {
  HMENU menu = GetSystemMenu(window_, FALSE);
  const UINT kIds[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(menu, i), kIds[i]) << i;
  EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR | MFS_GRAYED));
}

TEST_F(MenuModelTest, DestroyedSystemMenuIsMadeAgain) {
  HMENU menu = GetSystemMenu(window_, FALSE);
  ASSERT_TRUE(DestroyMenu(menu));
  HMENU again = GetSystemMenu(window_, FALSE);
  EXPECT_TRUE(IsMenu(again));
  EXPECT_EQ(GetMenuItemCount(again), 7);
}

TEST_F(MenuModelTest, TrackPopupMenuReportsTheCommandTheControlChose) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 42, L"answer");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, window_, nullptr), 0);  // dismissed
  control::SetTrackPopupMenuCommand(42);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 7, 8, 0, window_, nullptr), 42);

  auto calls = control::TrackPopupMenuCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].menu, menu);
  EXPECT_EQ(calls[1].flags, static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY));
  EXPECT_EQ(calls[1].x, 7);
  EXPECT_EQ(calls[1].y, 8);
  EXPECT_EQ(calls[1].window, window_);

  control::Reset();
  EXPECT_TRUE(control::TrackPopupMenuCalls().empty());
  HMENU after = CreatePopupMenu();
  EXPECT_EQ(TrackPopupMenu(after, TPM_RETURNCMD, 0, 0, 0, GetDesktopWindow(), nullptr), 0);
}

// Without TPM_RETURNCMD the choice arrives as a message: WM_SYSCOMMAND from a
// system menu, WM_COMMAND from any other.
TEST_F(MenuModelTest, TrackPopupMenuPostsTheChoiceWithoutReturnCommand) {
  control::SetTrackPopupMenuCommand(SC_MINIMIZE);
  EXPECT_TRUE(TrackPopupMenu(GetSystemMenu(window_, FALSE), TPM_NONOTIFY, 10, 20, 0, window_, nullptr));
  HMENU menu = CreatePopupMenu();
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_NONOTIFY, 0, 0, 0, window_, nullptr));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window_, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(SC_MINIMIZE));
  EXPECT_EQ(message.lParam, MAKELPARAM(10, 20));
  ASSERT_TRUE(PeekMessageW(&message, window_, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(SC_MINIMIZE));
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
}

}  // namespace
