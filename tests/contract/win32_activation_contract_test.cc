// Activation and focus as Wine has them: WM_ACTIVATEAPP between threads,
// WM_QUERYOPEN before a minimised window opens, and where the focus may go.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::RecordingClass;

// (window, message) for the activation messages, in the order they came.
using Heard = std::vector<std::pair<HWND, UINT>>;

Heard ActivationMessages(const RecordingClass& windows) {
  Heard heard;
  for (const auto& each : windows.Messages()) {
    if (each.message == WM_ACTIVATE || each.message == WM_ACTIVATEAPP || each.message == WM_KILLFOCUS) {
      heard.push_back({each.window, each.message});
    }
  }
  return heard;
}

TEST(Win32ActivationContract, EveryWindowOfTheThreadHearsWmActivateAppWhenActivationComesOrGoes) {
  RecordingClass windows;
  HWND hidden = windows.Create(WS_OVERLAPPEDWINDOW);
  HWND first = windows.Create(WS_OVERLAPPEDWINDOW);
  SetActiveWindow(nullptr);
  windows.Clear();
  ShowWindow(first, SW_SHOW);  // the thread had no active window
  // Hidden windows hear it too, in Z order (the newer window is on top).
  EXPECT_EQ(ActivationMessages(windows),
            (Heard{{first, WM_ACTIVATEAPP}, {hidden, WM_ACTIVATEAPP}, {first, WM_ACTIVATE}}));
  for (const auto& each : windows.Messages(WM_ACTIVATEAPP, WM_ACTIVATEAPP)) {
    EXPECT_EQ(each.wparam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(each.lparam, 0);  // no thread had been active
  }
  ASSERT_EQ(GetFocus(), first);

  // Within the thread, no WM_ACTIVATEAPP.
  windows.Clear();
  HWND second = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_TRUE(windows.Messages(WM_ACTIVATEAPP, WM_ACTIVATEAPP).empty());
  SetActiveWindow(first);
  EXPECT_TRUE(windows.Messages(WM_ACTIVATEAPP, WM_ACTIVATEAPP).empty());

  // Leaving the thread without an active window: the old one hears
  // WM_ACTIVATE first, then every window WM_ACTIVATEAPP, then the focus goes.
  windows.Clear();
  EXPECT_EQ(SetActiveWindow(nullptr), first);
  EXPECT_EQ(ActivationMessages(windows), (Heard{{first, WM_ACTIVATE},
                                                {second, WM_ACTIVATEAPP},
                                                {first, WM_ACTIVATEAPP},
                                                {hidden, WM_ACTIVATEAPP},
                                                {first, WM_KILLFOCUS}}));
  for (const auto& each : windows.Messages(WM_ACTIVATEAPP, WM_ACTIVATEAPP)) {
    EXPECT_EQ(each.wparam, static_cast<WPARAM>(FALSE));
  }
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Win32ActivationContract, AMinimisedWindowIsAskedWithWmQueryOpenBeforeItOpens) {
  bool refuse = false;
  RecordingClass windows;
  windows.answer = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_QUERYOPEN || !refuse) return false;
    *result = FALSE;
    return true;
  };
  HWND window = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Not asked unless minimised.
  windows.Clear();
  ShowWindow(window, SW_MAXIMIZE);
  ShowWindow(window, SW_RESTORE);
  EXPECT_TRUE(windows.Messages(WM_QUERYOPEN, WM_QUERYOPEN).empty());

  for (int command : {SW_RESTORE, SW_SHOWNORMAL, SW_MAXIMIZE}) {
    SCOPED_TRACE(command);
    ShowWindow(window, SW_MINIMIZE);
    refuse = true;
    windows.Clear();
    EXPECT_TRUE(ShowWindow(window, command));
    EXPECT_EQ(windows.Messages(WM_QUERYOPEN, WM_QUERYOPEN).size(), 1u);
    EXPECT_TRUE(IsIconic(window));
    // It is told it is active all the same, and keeps no focus while minimised.
    EXPECT_EQ(windows.Messages(WM_ACTIVATE, WM_ACTIVATE).size(), 1u);
    EXPECT_TRUE(windows.Messages(WM_SETFOCUS, WM_SETFOCUS).empty());
    refuse = false;  // DefWindowProcW lets it open
    EXPECT_TRUE(ShowWindow(window, command));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(IsZoomed(window) != FALSE, command == SW_MAXIMIZE);
    EXPECT_EQ(GetFocus(), window);
    ShowWindow(window, SW_RESTORE);
  }
}

// Hiding a window through SetWindowPos activates nothing; ShowWindow(SW_HIDE)
// and destroying the active window do, a popup's owner first.
TEST(Win32ActivationContract, WhenTheActiveWindowGoesAPopupsOwnerTakesOver) {
  RecordingClass windows;
  HWND owner = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const UINT kHide = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  HWND popup = windows.Create(WS_POPUP | WS_VISIBLE, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  SetWindowPos(popup, nullptr, 0, 0, 0, 0, kHide | SWP_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), popup);  // hidden, and active still
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);  // not `other`, which is above it
  EXPECT_EQ(GetFocus(), owner);

  popup = windows.Create(WS_POPUP | WS_VISIBLE, owner);
  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), owner);
  popup = windows.Create(WS_POPUP | WS_VISIBLE, owner);
  SetWindowPos(popup, nullptr, 0, 0, 0, 0, kHide);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);

  // An owned window that is no popup hands on to the next window below it.
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HWND owned = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
  ASSERT_EQ(GetActiveWindow(), owned);
  DestroyWindow(owned);
  EXPECT_EQ(GetActiveWindow(), other);
}

// Activation moves the focus into the window it activates, when it is not
// there already, even into a minimised one that SetFocus would refuse.
TEST(Win32FocusContract, ActivationTakesTheFocusIntoTheActiveWindow) {
  RecordingClass windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND button = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 10, 10});
  SetFocus(button);
  HWND minimised = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE);
  EXPECT_EQ(GetActiveWindow(), minimised);
  EXPECT_EQ(GetFocus(), minimised);
  SetActiveWindow(form);
  EXPECT_EQ(GetFocus(), form);
  SetFocus(button);
  SetActiveWindow(minimised);
  SetActiveWindow(form);
  EXPECT_EQ(GetFocus(), form);  // the focus went away with the activation
}

TEST(Win32FocusContract, HidingAWindowTakesTheFocusOnlyFromTheWindowItself) {
  RecordingClass windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND panel = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 50, 50});
  HWND button = windows.Create(WS_CHILD | WS_VISIBLE, panel, 0, {0, 0, 10, 10});
  SetFocus(button);
  ShowWindow(panel, SW_HIDE);
  EXPECT_EQ(GetFocus(), button);  // inside a hidden window, focused still
  ShowWindow(panel, SW_SHOW);
  ShowWindow(button, SW_HIDE);
  EXPECT_EQ(GetFocus(), panel);        // back to the parent
  EXPECT_EQ(SetFocus(button), panel);  // a hidden window may take it
  EXPECT_EQ(GetFocus(), button);
  EnableWindow(button, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Win32FocusContract, AMinimisedOrDisabledWindowTakesNoFocusNorDoesAnythingInIt) {
  RecordingClass windows;
  HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND panel = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 100, 100});
  HWND button = windows.Create(WS_CHILD | WS_VISIBLE, panel, 0, {0, 0, 10, 10});
  HWND other = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetFocus(), other);

  EnableWindow(panel, FALSE);
  for (HWND refused : {panel, button}) {
    EXPECT_EQ(SetFocus(refused), nullptr);
    EXPECT_EQ(GetFocus(), other);
  }
  EXPECT_EQ(GetActiveWindow(), other);  // nor is its top-level window activated
  EnableWindow(panel, TRUE);
  EXPECT_EQ(SetFocus(button), form);  // activating the form gave it the focus first
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetActiveWindow(), form);

  // Minimising takes the focus from the window itself only; a child keeps it.
  ShowWindow(form, SW_MINIMIZE);
  EXPECT_EQ(GetFocus(), button);
  for (HWND refused : {form, panel}) {
    EXPECT_EQ(SetFocus(refused), nullptr);
    EXPECT_EQ(GetFocus(), button);
  }
  ShowWindow(form, SW_RESTORE);
  SetFocus(form);
  ShowWindow(form, SW_MINIMIZE);
  EXPECT_EQ(GetFocus(), nullptr);
}

// Minimised, the focused window hands the focus to its parent, every
// command alike; a top-level window, whose parent is the desktop, to none.
TEST(Win32FocusContract, MinimisingTheFocusedWindowGivesTheFocusToItsParent) {
  for (int command : {SW_MINIMIZE, SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE, SW_FORCEMINIMIZE}) {
    SCOPED_TRACE(command);
    RecordingClass windows;
    HWND form = windows.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND panel = windows.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 100, 100});
    HWND button = windows.Create(WS_CHILD | WS_VISIBLE, panel, 0, {0, 0, 10, 10});
    SetFocus(button);
    ShowWindow(button, command);
    EXPECT_TRUE(IsIconic(button));
    EXPECT_EQ(GetFocus(), panel);
    SetFocus(form);
    ShowWindow(form, command);
    EXPECT_TRUE(IsIconic(form));
    EXPECT_EQ(GetFocus(), nullptr);
  }
}

}  // namespace
