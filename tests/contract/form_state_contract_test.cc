// Form state and activation through the exported operations.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::EdgesOf;
using kiv_test::PumpMessages;
using kiv_test::Received;
using kiv_test::RecordingClass;
using kiv_test::WindowEdges;

Edges MonitorEdges() { return EdgesOf(kiv_test::PrimaryMonitor().rcMonitor); }

// The WM_SIZE messages that reach the form from its queue: SetState posts
// one; what Win32 sends meanwhile is cleared first.
std::vector<Received> PostedSizes(RecordingClass& forms) {
  forms.Clear();
  PumpMessages();
  return forms.Messages(WM_SIZE, WM_SIZE);
}

TEST(FormStateContract, EachStateIsReachedAndReportedWithAPostedWmSize) {
  struct Case {
    kiv::FormState requested;
    kiv::FormState reached;
    WPARAM size_type;
  };
  const Case cases[] = {
      {kiv::NORMAL, kiv::NORMAL, SIZE_RESTORED},
      {kiv::HIDDEN, kiv::NORMAL, SIZE_RESTORED},  // shown normally, like NORMAL
      {static_cast<kiv::FormState>(99), kiv::NORMAL, SIZE_RESTORED},
      {kiv::MINIMIZED, kiv::MINIMIZED, SIZE_MINIMIZED},
      {kiv::MAXIMIZED, kiv::MAXIMIZED, SIZE_MAXIMIZED},
      {kiv::FULLSCREEN, kiv::FULLSCREEN, SIZE_MAXIMIZED},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.requested);
    RecordingClass forms;
    HWND form = forms.Create(WS_OVERLAPPEDWINDOW);  // hidden
    kiv::SetState(form, each.requested, true);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(kiv::GetState(form), each.reached);
    auto posted = PostedSizes(forms);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wparam, each.size_type);
    EXPECT_EQ(posted[0].lparam, 0);  // not a client size
  }
}

TEST(FormStateContract, FullScreenCoversTheMonitorExactly) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  kiv::SetState(form, kiv::FULLSCREEN, true);
  EXPECT_EQ(WindowEdges(form), MonitorEdges());
  EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);
  EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);  // reading changes nothing
}

TEST(FormStateContract, WithoutPermissionAFormNeitherEntersNorLeavesFullScreen) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  kiv::SetState(form, kiv::FULLSCREEN, false);
  EXPECT_EQ(kiv::GetState(form), kiv::NORMAL);
  EXPECT_EQ(WindowEdges(form), (Edges{100, 100, 500, 400}));
  EXPECT_TRUE(PostedSizes(forms).empty());

  kiv::SetState(form, kiv::FULLSCREEN, true);
  PumpMessages();
  for (kiv::FormState state : {kiv::NORMAL, kiv::MINIMIZED, kiv::MAXIMIZED, kiv::HIDDEN, kiv::FULLSCREEN}) {
    SCOPED_TRACE(state);
    kiv::SetState(form, state, false);
    EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);
    EXPECT_EQ(WindowEdges(form), MonitorEdges());
    EXPECT_TRUE(PostedSizes(forms).empty());
  }
}

TEST(FormStateContract, LeavingFullScreenLeavesTheSizeToTheHost) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  kiv::SetState(form, kiv::FULLSCREEN, true);
  PumpMessages();
  // A host that puts its form back where it was when told it is restored.
  forms.answer = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT*) {
    if (message == WM_SIZE && wparam == SIZE_RESTORED && lparam == 0) {
      SetWindowPos(window, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return false;
  };
  kiv::SetState(form, kiv::NORMAL, true);
  EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);  // the library keeps no rectangle of its own
  PumpMessages();
  EXPECT_EQ(kiv::GetState(form), kiv::NORMAL);
  EXPECT_EQ(WindowEdges(form), (Edges{100, 100, 500, 400}));
}

TEST(FormStateContract, EveryStateCanBeLeftForEveryOther) {
  const kiv::FormState states[] = {kiv::NORMAL, kiv::MINIMIZED, kiv::MAXIMIZED, kiv::FULLSCREEN};
  for (kiv::FormState from : states) {
    for (kiv::FormState to : states) {
      SCOPED_TRACE(::testing::Message() << from << " to " << to);
      RecordingClass forms;
      HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
      kiv::SetState(form, kiv::MAXIMIZED, true);  // so that a restore would come back maximised
      kiv::SetState(form, from, true);
      ASSERT_EQ(kiv::GetState(form), from);
      kiv::SetState(form, to, true);
      // Without a host the form stays over its monitor when it leaves full
      // screen for NORMAL, and reads as such.
      kiv::FormState expected = from == kiv::FULLSCREEN && to == kiv::NORMAL ? kiv::FULLSCREEN : to;
      EXPECT_EQ(kiv::GetState(form), expected);
    }
  }
}

TEST(FormStateContract, StateIsReadFromThePlacementAndTheMonitor) {
  const Edges monitor = MonitorEdges();
  const Edges unplaced = {0, 0, 0, 0};
  struct Case {
    const char* name;
    DWORD style;
    Edges place;  // SetWindowPos to this first, unless unplaced
    int show;     // then ShowWindow with this, unless 0
    bool hide;    // and hide it afterwards
    bool covers;  // the window rectangle is the monitor's
    kiv::FormState state;
  };
  const Case cases[] = {
      // A maximised popup covers its monitor and still reads MAXIMIZED.
      {"maximised popup", WS_POPUP, unplaced, SW_SHOWMAXIMIZED, false, true, kiv::MAXIMIZED},
      {"popup over the monitor", WS_POPUP | WS_VISIBLE, monitor, 0, false, true, kiv::FULLSCREEN},
      {"framed over the monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, monitor, 0, false, true, kiv::FULLSCREEN},
      {"a pixel short",
       WS_POPUP | WS_VISIBLE,
       {monitor[0], monitor[1], monitor[2] - 1, monitor[3]},
       0,
       false,
       false,
       kiv::NORMAL},
      {"minimised", WS_OVERLAPPEDWINDOW, unplaced, SW_SHOWMINIMIZED, false, false, kiv::MINIMIZED},
      {"hidden", WS_OVERLAPPEDWINDOW, unplaced, 0, false, false, kiv::NORMAL},
      {"hidden maximised", WS_OVERLAPPEDWINDOW, unplaced, SW_SHOWMAXIMIZED, true, false, kiv::MAXIMIZED},
      {"hidden minimised", WS_OVERLAPPEDWINDOW, unplaced, SW_SHOWMINIMIZED, true, false, kiv::MINIMIZED},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    RecordingClass forms;
    HWND form = forms.Create(each.style);
    if (each.place != unplaced) {
      SetWindowPos(form, nullptr, each.place[0], each.place[1], each.place[2] - each.place[0],
                   each.place[3] - each.place[1], SWP_NOZORDER);
    }
    if (each.show != 0) ShowWindow(form, each.show);
    if (each.hide) ShowWindow(form, SW_HIDE);
    EXPECT_EQ(WindowEdges(form) == monitor, each.covers);
    EXPECT_EQ(kiv::GetState(form), each.state);
  }
}

TEST(FormStateContract, TopMostReadsAsTheWin32Flag) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(kiv::IsTopMost(form), 0);
  EXPECT_NE(kiv::SetTopMost(form, true), 0);
  EXPECT_EQ(kiv::IsTopMost(form), 8);       // WS_EX_TOPMOST as it is, not 1
  EXPECT_TRUE(kiv::IsFormActivated(form));  // SetWindowPos activates it
  EXPECT_NE(kiv::SetTopMost(form, false), 0);
  EXPECT_EQ(kiv::IsTopMost(form), 0);
  EXPECT_EQ(kiv::IsTopMost(other), 0);
}

// What Wine does with the flag of a child, and of a form that owns a window:
// the owned window takes the top-most place first and the form follows it,
// out of the band.
TEST(FormStateContract, TopMostOfAChildOrOfAnOwnerIsWhatWineMakesOfIt) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = forms.Create(WS_CHILD | WS_VISIBLE, form, 0, {0, 0, 10, 10});
  EXPECT_NE(kiv::SetTopMost(child, true), 0);
  EXPECT_EQ(kiv::IsTopMost(child), 8);
  EXPECT_EQ(kiv::IsTopMost(form), 0);
  EXPECT_NE(kiv::SetTopMost(child, false), 0);
  EXPECT_EQ(kiv::IsTopMost(child), 0);

  HWND owner = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = forms.Create(WS_POPUP | WS_VISIBLE, owner);
  EXPECT_NE(kiv::SetTopMost(owner, true), 0);
  EXPECT_EQ(kiv::IsTopMost(owner), 0);
  EXPECT_EQ(kiv::IsTopMost(owned), 8);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
}

TEST(FormStateContract, SetFormEnableIgnoresItsSecondHandle) {
  RecordingClass forms;
  RecordingClass bystanders;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND bystander = bystanders.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  bystanders.Clear();
  for (HWND reserved : {bystander, static_cast<HWND>(nullptr), form}) {
    kiv::SetFormEnable(form, reserved, 0);
    EXPECT_FALSE(kiv::IsFormEnabled(form));
    kiv::SetFormEnable(form, reserved, 5);  // any nonzero value enables
    EXPECT_TRUE(kiv::IsFormEnabled(form));
  }
  EXPECT_TRUE(kiv::IsFormEnabled(bystander));
  EXPECT_TRUE(bystanders.Messages().empty());
}

TEST(FormStateContract, FocusFormActivatesTheFormForThisThread) {
  RecordingClass forms;
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = forms.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_NE(kiv::FocusForm(form), 0);
  EXPECT_TRUE(kiv::IsFormActivated(form));
  EXPECT_FALSE(kiv::IsFormActivated(other));
  EXPECT_NE(kiv::FocusForm(other), 0);
  EXPECT_FALSE(kiv::IsFormActivated(form));
  EXPECT_TRUE(kiv::IsFormActivated(other));
  SetActiveWindow(nullptr);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(kiv::IsFormActivated(nullptr));  // no active window is not the null form's
}

TEST(FormStateContract, TerminateParentFormAndCancelModeSendTheirMessages) {
  RecordingClass forms;
  LRESULT terminate_answer = 0;
  forms.answer = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != kiv::FM_TERMINATE) return false;
    *result = terminate_answer;
    return true;
  };
  HWND form = forms.Create(WS_OVERLAPPEDWINDOW);
  struct Case {
    const char* name;
    void (*call)(HWND);
    UINT message;
    WPARAM wparam;
  };
  const Case cases[] = {
      {"SetAsParentForm(true)", [](HWND window) { kiv::SetAsParentForm(window, true); }, kiv::FM_SET_PARENT_FORM, 1},
      {"SetAsParentForm(false)", [](HWND window) { kiv::SetAsParentForm(window, false); }, kiv::FM_SET_PARENT_FORM, 0},
      {"CancelMode", [](HWND window) { kiv::CancelMode(window); }, WM_CANCELMODE, 0},
      {"Terminate", [](HWND window) { kiv::Terminate(window); }, kiv::FM_TERMINATE, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    forms.Clear();
    each.call(form);
    auto sent = forms.Messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, each.message);
    EXPECT_EQ(sent[0].wparam, each.wparam);
    EXPECT_EQ(sent[0].lparam, 0);
  }
  EXPECT_FALSE(kiv::Terminate(form));
  terminate_answer = -2;
  EXPECT_TRUE(kiv::Terminate(form));
}

// The procedure of a form that lives on another thread.
LRESULT CALLBACK OtherThreadForm(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kiv::FM_TERMINATE) return 1;
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST(FormStateContract, OperationsReachAFormOfAnotherThread) {
  kiv_test::WindowThread owner(OtherThreadForm, WS_OVERLAPPEDWINDOW);
  HWND form = owner.window();
  ASSERT_NE(form, nullptr);
  kiv::SetState(form, kiv::MAXIMIZED, false);
  EXPECT_EQ(kiv::GetState(form), kiv::MAXIMIZED);
  kiv::SetState(form, kiv::FULLSCREEN, true);
  EXPECT_EQ(kiv::GetState(form), kiv::FULLSCREEN);
  EXPECT_EQ(WindowEdges(form), MonitorEdges());
  EXPECT_NE(kiv::SetTopMost(form, true), 0);
  EXPECT_EQ(kiv::IsTopMost(form), 8);
  kiv::SetFormEnable(form, nullptr, 0);
  EXPECT_FALSE(kiv::IsFormEnabled(form));
  EXPECT_TRUE(kiv::Terminate(form));
  EXPECT_NE(kiv::FocusForm(form), 0);
  EXPECT_TRUE(kiv_test::Eventually([&] { return GetForegroundWindow() == form; }));
  EXPECT_FALSE(kiv::IsFormActivated(form));  // the active window of this thread's queue only
}

}  // namespace
