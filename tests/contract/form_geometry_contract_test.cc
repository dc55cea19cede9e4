// Form geometry and limits: the pairs and integers the host receives, what
// the library makes of its answers, and the form's monitor.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::Edges;
using kiv_test::EdgesOf;
using kiv_test::RecordingClass;

// A host that answers every form message with `answer` and records it.
class GeometryHost {
 public:
  GeometryHost() {
    forms_.answer = [this](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message < kiv::kFirstFormMessage || message > kiv::kLastFormMessage) return false;
      *result = answer;
      return true;
    };
    form_ = forms_.Create(WS_OVERLAPPEDWINDOW);
  }

  HWND form() const { return form_; }

  // The one form message the last call sent.
  kiv_test::Received Sent() const {
    auto sent = forms_.Messages(kiv::kFirstFormMessage, kiv::kLastFormMessage);
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? kiv_test::Received{} : sent.back();
  }
  void Clear() { forms_.Clear(); }

  LRESULT answer = 0;

 private:
  RecordingClass forms_;
  HWND form_ = nullptr;
};

DWORD Bits(LPARAM value) { return static_cast<DWORD>(value); }

TEST(FormGeometryContract, SizesAndPositionsTravelAsSixteenBitPairs) {
  GeometryHost host;
  struct Case {
    const char* name;
    std::function<Edges(HWND)> call;  // the result as (first, second, 0, 0)
    UINT message;
    WPARAM wparam;
    DWORD lparam;
    LRESULT answer;
    Edges result;
  };
  auto size = [](SIZE s) { return Edges{s.cx, s.cy, 0, 0}; };
  auto point = [](POINT p) { return Edges{p.x, p.y, 0, 0}; };
  // clang-format off
  const Case cases[] = {
      // A host that keeps its form at a minimum of 1000x700 answers that.
      {"SizeTo(800, 600, true)", [&](HWND f) { return size(kiv::SizeTo(f, 800, 600, true)); }, kiv::FM_SIZE_TO, 1,
       0x02580320, kiv::PackPair(1000, 700), {1000, 700, 0, 0}},
      {"SizeTo(70000, 5, false)", [&](HWND f) { return size(kiv::SizeTo(f, 70000, 5, false)); }, kiv::FM_SIZE_TO,
       0, (70000 & 0xFFFF) | (5 << 16), static_cast<LRESULT>(static_cast<LONG>(0xFFFF0001)), {1, -1, 0, 0}},
      {"MoveTo(-8, -8, false)", [&](HWND f) { return point(kiv::MoveTo(f, -8, -8, false)); }, kiv::FM_MOVE_TO, 0,
       0xFFF8FFF8, static_cast<LRESULT>(static_cast<LONG>(0xFFF8FFF8)), {-8, -8, 0, 0}},
      {"MoveTo(-1, -3, true)", [&](HWND f) { return point(kiv::MoveTo(f, -1, -3, true)); }, kiv::FM_MOVE_TO, 1,
       0xFFFDFFFF, kiv::PackPair(32767, -32768), {32767, -32768, 0, 0}},
      {"GetSize", [&](HWND f) { return size(kiv::GetSize(f)); }, kiv::FM_GET_SIZE, 0, 0, kiv::PackPair(640, 480),
       {640, 480, 0, 0}},
      {"GetPosition", [&](HWND f) { return point(kiv::GetPosition(f)); }, kiv::FM_GET_POSITION, 0, 0,
       kiv::PackPair(-20, 30), {-20, 30, 0, 0}},
      {"SetPopupFormSize", [](HWND f) { kiv::SetPopupFormSize(f, 320, -2); return Edges{}; }, kiv::FM_SET_POPUP_SIZE,
       0, 0xFFFE0140, 1, {}},
      {"SetPopupFormPosition", [](HWND f) { kiv::SetPopupFormPosition(f, 65536 + 7, 9); return Edges{}; },
       kiv::FM_SET_POPUP_POSITION, 0, 0x00090007, 1, {}},
  };
  // clang-format on
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    host.Clear();
    host.answer = each.answer;
    EXPECT_EQ(each.call(host.form()), each.result);
    kiv_test::Received sent = host.Sent();
    EXPECT_EQ(sent.message, each.message);
    EXPECT_EQ(sent.wparam, each.wparam);
    EXPECT_EQ(Bits(sent.lparam), each.lparam);
  }
}

TEST(FormGeometryContract, LimitsTravelAsWholeIntegers) {
  GeometryHost host;
  struct Limit {
    int (*get)(HWND);
    void (*set)(HWND, int);
    UINT get_message;
    UINT set_message;
  };
  const Limit limits[] = {
      {kiv::GetMinWidth, kiv::SetMinWidth, kiv::FM_GET_MIN_WIDTH, kiv::FM_SET_MIN_WIDTH},
      {kiv::GetMinHeight, kiv::SetMinHeight, kiv::FM_GET_MIN_HEIGHT, kiv::FM_SET_MIN_HEIGHT},
      {kiv::GetMaxWidth, kiv::SetMaxWidth, kiv::FM_GET_MAX_WIDTH, kiv::FM_SET_MAX_WIDTH},
      {kiv::GetMaxHeight, kiv::SetMaxHeight, kiv::FM_GET_MAX_HEIGHT, kiv::FM_SET_MAX_HEIGHT},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(kiv::FormMessageName(limit.get_message));
    for (int value : {70000, -1, 0x7FFFFFFF}) {
      host.Clear();
      limit.set(host.form(), value);
      kiv_test::Received sent = host.Sent();
      EXPECT_EQ(sent.message, limit.set_message);
      EXPECT_EQ(sent.wparam, 0u);
      EXPECT_EQ(static_cast<int>(Bits(sent.lparam)), value);  // all 32 bits, unlike a pair

      host.Clear();
      host.answer = value;
      EXPECT_EQ(limit.get(host.form()), value);
      sent = host.Sent();
      EXPECT_EQ(sent.message, limit.get_message);
      EXPECT_EQ(sent.wparam, 0u);
      EXPECT_EQ(sent.lparam, 0);
    }
  }
  host.Clear();
  host.answer = 6;
  EXPECT_EQ(kiv::GetMaximizedAdjustedBorderWidth(host.form()), 6);
  EXPECT_EQ(host.Sent().message, kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH);
}

TEST(FormGeometryContract, TheMonitorIsTheOneNearestTheFormWhereverItIs) {
  const MONITORINFO primary = kiv_test::PrimaryMonitor();
  const RECT places[] = {
      {100, 100, 500, 400},      // on the monitor
      {-500, -500, -100, -100},  // entirely off screen
      {3000, 3000, 3400, 3300},
      {900, 700, 1300, 1000},  // partly off screen
  };
  for (const RECT& place : places) {
    SCOPED_TRACE(::testing::PrintToString(EdgesOf(place)));
    RecordingClass forms;
    HWND form = forms.Create(WS_POPUP, nullptr, 0, place);
    MONITORINFO info = kiv::GetMonitorInformation(form);
    EXPECT_EQ(info.cbSize, sizeof(MONITORINFO));
    EXPECT_EQ(EdgesOf(info.rcMonitor), EdgesOf(primary.rcMonitor));
    EXPECT_EQ(EdgesOf(info.rcWork), EdgesOf(primary.rcWork));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_EQ(EdgesOf(kiv::GetWorkspaceRect(form)), EdgesOf(primary.rcWork));
  }
}

}  // namespace
