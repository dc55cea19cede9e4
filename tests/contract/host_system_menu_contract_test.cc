// System commands, the system menu and termination against the reference host.
#include <gtest/gtest.h>

#include "form/protocol.h"
#include "host_support.h"
#include "include/kiv.h"

namespace {

using kiv_test::HostTest;
using kiv_test::PumpMessages;
using kiv_test::RecordingClass;

bool Greyed(HWND form, UINT command) {
  UINT state = GetMenuState(GetSystemMenu(form, FALSE), command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
}

TEST_F(HostTest, EnablingGreysAndEnablesTheSystemMenuItem) {
  MakeHost();
  EXPECT_TRUE(kiv::EnableSystemCommand(renderer(), kiv::SystemCommand::MINIMIZE, false));
  EXPECT_TRUE(Greyed(form(), SC_MINIMIZE));
  EXPECT_FALSE(Greyed(form(), SC_MAXIMIZE));
  EXPECT_TRUE(kiv::EnableSystemCommand(renderer(), kiv::SystemCommand::MINIMIZE, true));
  EXPECT_FALSE(Greyed(form(), SC_MINIMIZE));
}

TEST_F(HostTest, EnablingACommandTheMenuLacksAnswersFalse) {
  MakeHost();
  ASSERT_TRUE(kiv::DeleteSystemCommand(form(), kiv::SystemCommand::MAXIMIZE));
  EXPECT_FALSE(kiv::EnableSystemCommand(renderer(), kiv::SystemCommand::MAXIMIZE, false));
  // Only a menu identifier can name an item.
  EXPECT_EQ(SendMessageW(renderer(), kiv::FM_ENABLE_SYSTEM_COMMAND, 0x1F060, 0), 0);
  EXPECT_FALSE(Greyed(form(), SC_CLOSE));
}

TEST_F(HostTest, AGreyedCommandIsRefusedUnlessForced) {
  MakeHost();
  kiv::EnableSystemCommand(renderer(), kiv::SystemCommand::MINIMIZE, false);
  kiv::DoSystemCommand(form(), kiv::SystemCommand::MINIMIZE, false);
  EXPECT_FALSE(IsIconic(form()));
  kiv::DoSystemCommand(form(), kiv::SystemCommand::MINIMIZE, true);
  EXPECT_TRUE(IsIconic(form()));
  kiv::DoSystemCommand(form(), kiv::SystemCommand::RESTORE, false);  // not greyed
  EXPECT_FALSE(IsIconic(form()));
}

TEST_F(HostTest, TheFlagServesOnlyTheNextSystemCommand) {
  MakeHost();
  kiv::EnableSystemCommand(renderer(), kiv::SystemCommand::MINIMIZE, false);
  kiv::DoSystemCommand(form(), kiv::SystemCommand::MAXIMIZE, true);
  EXPECT_TRUE(IsZoomed(form()));
  EXPECT_FALSE(host_->kept().system_command_flag);
  SendMessageW(form(), WM_SYSCOMMAND, SC_MINIMIZE, 0);  // no flag before it
  EXPECT_FALSE(IsIconic(form()));
}

TEST_F(HostTest, UngreyedSystemCommandsAreCarriedOut) {
  MakeHost();
  kiv::DoSystemCommand(form(), kiv::SystemCommand::MAXIMIZE, false);
  EXPECT_EQ(kiv::GetState(form()), kiv::MAXIMIZED);
  kiv::DoSystemCommand(form(), kiv::SystemCommand::RESTORE, false);
  EXPECT_EQ(kiv::GetState(form()), kiv::NORMAL);
  auto commands = Recorded(WM_SYSCOMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].wparam, static_cast<WPARAM>(SC_MAXIMIZE));
  kiv::DoSystemCommand(form(), kiv::SystemCommand::CLOSE, false);
  EXPECT_FALSE(IsWindow(form()));
  EXPECT_FALSE(host_->form_alive());
}

TEST_F(HostTest, SystemMenuIsNotShownForAWindowThatIsNotTheHosts) {
  MakeHost();
  RecordingClass other_class;
  HWND other = other_class.Create(WS_POPUP);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(SendMessageW(renderer(), kiv::FM_TRACK_SYSTEM_MENU, reinterpret_cast<WPARAM>(other), kiv::PackPair(10, 10)),
            0);
  EXPECT_EQ(SendMessageW(renderer(), kiv::FM_TRACK_SYSTEM_MENU, 0, kiv::PackPair(10, 10)), 0);
  EXPECT_TRUE(other_class.Messages(WM_INITMENUPOPUP, WM_INITMENUPOPUP).empty());
}

TEST_F(HostTest, TerminateAnswersTrueAndClosesTheFormFromTheQueue) {
  MakeHost();
  EXPECT_TRUE(kiv::Terminate(form()));
  EXPECT_TRUE(IsWindow(form()));  // answered first
  PumpMessages();
  EXPECT_FALSE(IsWindow(host_->main_window()));
  EXPECT_FALSE(host_->form_alive());
  auto closes = Recorded(WM_CLOSE);
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(HostTest, TerminatingTheTopLevelBrowserEndsThePageButNotTheMainWindow) {
  page_host::Options options;
  options.browser_toplevel = true;
  MakeHost(options);
  EXPECT_TRUE(kiv::Terminate(form()));
  PumpMessages();
  EXPECT_FALSE(IsWindow(browser()));
  EXPECT_FALSE(host_->form_alive());
  EXPECT_TRUE(IsWindow(host_->main_window()));
}

TEST_F(HostTest, CancelModeReachesTheForm) {
  MakeHost();
  kiv::CancelMode(form());
  EXPECT_EQ(Recorded(WM_CANCELMODE).size(), 1u);
}

}  // namespace
