// The reference host's system menu on the model, whose TrackPopupMenu reports
// the choice that control.h sets instead of waiting for a user.
#include <gtest/gtest.h>

#include "form/protocol.h"
#include "kiv-host/reference_host.h"
#include "include/kiv.h"
#include "model/control.h"

namespace {

namespace control = win32model::control;

class HostMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    ASSERT_TRUE(host_.Create());
  }
  void TearDown() override { control::Reset(); }

  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  page_host::ReferenceHost host_{page_host::Options{}};
};

TEST_F(HostMenuTest, ShowsTheFormsSystemMenuAtThePointAndCarriesOutTheChoice) {
  control::SetTrackPopupMenuCommand(SC_MAXIMIZE);
  HWND renderer = host_.renderer_window();
  POINT origin = {0, 0};
  ClientToScreen(renderer, &origin);
  EXPECT_EQ(kiv::TrackSystemMenu(renderer, 10, 20, nullptr), static_cast<unsigned long>(SC_MAXIMIZE));

  std::vector<control::TrackPopupMenuCall> calls = control::TrackPopupMenuCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].menu, GetSystemMenu(host_.form(), FALSE));
  EXPECT_EQ(calls[0].window, host_.form());
  EXPECT_EQ(calls[0].x, origin.x + 10);
  EXPECT_EQ(calls[0].y, origin.y + 20);
  EXPECT_TRUE(calls[0].flags & TPM_RETURNCMD);
  EXPECT_FALSE(IsZoomed(host_.form()));  // carried out after the answer
  Pump();
  EXPECT_TRUE(IsZoomed(host_.form()));
}

TEST_F(HostMenuTest, ADismissedMenuAnswersZeroAndDoesNothing) {
  HWND renderer = host_.renderer_window();
  EXPECT_EQ(kiv::TrackSystemMenu(renderer, 10, 20, nullptr), 0u);
  EXPECT_EQ(control::TrackPopupMenuCalls().size(), 1u);
  Pump();
  EXPECT_EQ(kiv::GetState(host_.form()), kiv::NORMAL);
}

TEST_F(HostMenuTest, AForgedWindowShowsNoMenu) {
  HWND renderer = host_.renderer_window();
  EXPECT_EQ(SendMessageW(renderer, kiv::FM_TRACK_SYSTEM_MENU, 0x12345678, kiv::PackPair(1, 1)), 0);
  EXPECT_TRUE(control::TrackPopupMenuCalls().empty());
}

}  // namespace
