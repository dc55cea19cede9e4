// Every form operation of state, activation, geometry and limits on a handle
// that is no window: its failure value, and no harm done.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "kiv.h"
#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::EdgesOf;

Edges Of(long value) { return {value, 0, 0, 0}; }
Edges Of(SIZE size) { return {size.cx, size.cy, 0, 0}; }
Edges Of(POINT point) { return {point.x, point.y, 0, 0}; }

TEST(FormNoWindowContract, EveryOperationReturnsItsFailureValue) {
  const MONITORINFO primary = kiv_test::PrimaryMonitor();
  struct Case {
    const char* name;
    std::function<Edges(HWND)> call;
    Edges failure;
  };
  auto nothing = [](std::function<void(HWND)> call) {
    return [call](HWND window) {
      call(window);
      return Edges{};
    };
  };
  const Case cases[] = {
      {"GetState", [](HWND w) { return Of(kiv::GetState(w)); }, Of(kiv::NORMAL)},
      {"SetState", nothing([](HWND w) {
         for (int state = kiv::NORMAL; state <= kiv::FULLSCREEN; ++state) {
           kiv::SetState(w, static_cast<kiv::FormState>(state), true);
           kiv::SetState(w, static_cast<kiv::FormState>(state), false);
         }
       }),
       {}},
      {"IsFormActivated", [](HWND w) { return Of(kiv::IsFormActivated(w)); }, Of(false)},
      {"SetAsParentForm", nothing([](HWND w) { kiv::SetAsParentForm(w, true); }), {}},
      {"SetTopMost(true)", [](HWND w) { return Of(kiv::SetTopMost(w, true)); }, Of(0)},
      {"SetTopMost(false)", [](HWND w) { return Of(kiv::SetTopMost(w, false)); }, Of(0)},
      {"IsTopMost", [](HWND w) { return Of(kiv::IsTopMost(w)); }, Of(0)},
      {"IsFormEnabled", [](HWND w) { return Of(kiv::IsFormEnabled(w)); }, Of(false)},
      {"SetFormEnable", nothing([](HWND w) {
         kiv::SetFormEnable(w, w, 0);
         kiv::SetFormEnable(w, nullptr, 1);
       }),
       {}},
      {"FocusForm", [](HWND w) { return Of(kiv::FocusForm(w)); }, Of(0)},
      {"Terminate", [](HWND w) { return Of(kiv::Terminate(w)); }, Of(false)},
      {"CancelMode", nothing(kiv::CancelMode), {}},
      {"SizeTo", [](HWND w) { return Of(kiv::SizeTo(w, 800, 600, true)); }, Of(SIZE{0, 0})},
      {"MoveTo", [](HWND w) { return Of(kiv::MoveTo(w, -8, -8, false)); }, Of(POINT{0, 0})},
      {"GetSize", [](HWND w) { return Of(kiv::GetSize(w)); }, Of(SIZE{0, 0})},
      {"GetPosition", [](HWND w) { return Of(kiv::GetPosition(w)); }, Of(POINT{0, 0})},
      {"GetMinWidth", [](HWND w) { return Of(kiv::GetMinWidth(w)); }, Of(0)},
      {"GetMinHeight", [](HWND w) { return Of(kiv::GetMinHeight(w)); }, Of(0)},
      {"GetMaxWidth", [](HWND w) { return Of(kiv::GetMaxWidth(w)); }, Of(0)},
      {"GetMaxHeight", [](HWND w) { return Of(kiv::GetMaxHeight(w)); }, Of(0)},
      {"limit setters", nothing([](HWND w) {
         kiv::SetMinWidth(w, 1);
         kiv::SetMinHeight(w, 1);
         kiv::SetMaxWidth(w, 1);
         kiv::SetMaxHeight(w, 1);
       }),
       {}},
      {"popup setters", nothing([](HWND w) {
         kiv::SetPopupFormSize(w, 1, 1);
         kiv::SetPopupFormPosition(w, 1, 1);
       }),
       {}},
      {"GetMaximizedAdjustedBorderWidth", [](HWND w) { return Of(kiv::GetMaximizedAdjustedBorderWidth(w)); }, Of(0)},
      // Without a window rectangle the form counts as lying at the origin,
      // on the primary monitor.
      {"GetMonitorInformation", [](HWND w) { return EdgesOf(kiv::GetMonitorInformation(w).rcMonitor); },
       EdgesOf(primary.rcMonitor)},
      {"GetMonitorInformation flags",
       [](HWND w) {
         MONITORINFO info = kiv::GetMonitorInformation(w);
         return Edges{static_cast<long>(info.cbSize), static_cast<long>(info.dwFlags), 0, 0};
       },
       {static_cast<long>(sizeof(MONITORINFO)), MONITORINFOF_PRIMARY, 0, 0}},
      {"GetWorkspaceRect", [](HWND w) { return EdgesOf(kiv::GetWorkspaceRect(w)); }, EdgesOf(primary.rcWork)},
  };

  kiv_test::RecordingClass forms;
  HWND destroyed = forms.Create(WS_OVERLAPPEDWINDOW);
  DestroyWindow(destroyed);
  SetActiveWindow(nullptr);  // so that "no active window" cannot pass for the null form's
  for (HWND window : {static_cast<HWND>(nullptr), destroyed, reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x12345678))}) {
    for (const Case& each : cases) {
      SCOPED_TRACE(::testing::Message() << each.name << " on " << reinterpret_cast<LONG_PTR>(window));
      EXPECT_EQ(each.call(window), each.failure);
    }
  }
  // SetState posts nothing for a null form, which would land in this
  // thread's queue as a thread message.
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), WM_SIZE, WM_SIZE, PM_REMOVE));
}

}  // namespace
