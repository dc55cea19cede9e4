// The system menu of a host's form from a page process. Wine keeps a window's
// menus in the process that owns the window: from any other process
// GetSystemMenu answers null, so removing, putting back and enabling a
// command give their fallback there and send nothing (on Windows, menus
// belong to the desktop and every process reaches them). Carrying a command
// out goes to the host as messages and works from anywhere. Pinned here, so
// that a Wine that changes is noticed.
//
// Windows only: the Linux tier's Win32 model keeps its windows per process,
// so a child cannot see the host's windows there.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "discovery_support.h"
#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv::SystemCommand;
using kiv_test::ProgramPath;
using kiv_test::RecordingClass;
using kiv_test::RunProgram;

// argv[0]: the host's form. Returns the number of the first step that did not
// go as described above, 0 when all did.
KIV_CHILD_ROLE(form_system_menu_page_process) {
  if (argc < 1) return 100;
  HWND form = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoul(argv[0], nullptr, 10)));
  if (!IsWindow(form)) return 1;  // the window itself is seen across processes
  if (GetSystemMenu(form, FALSE) != nullptr) return 2;
  // A saved Close, from a form of this process, so that putting it back
  // could only fail for want of the host's menu.
  RecordingClass own;
  HWND own_form = own.Create();
  if (kiv::DeleteSystemCommand(own_form, SystemCommand::CLOSE) == 0) return 3;
  if (kiv::DeleteSystemCommand(form, SystemCommand::MOVE) != 0) return 4;
  if (kiv::InsertSystemCommand(form, SystemCommand::CLOSE, 0) != 0) return 5;
  if (kiv::EnableSystemCommand(form, SystemCommand::MAXIMIZE, false)) return 6;
  // Carrying out goes to the host: its answer to WM_SYSCOMMAND comes back.
  if (kiv::DoSystemCommand(form, SystemCommand::RESTORE, true) != 7) return 7;
  return 0;
}

TEST(FormSystemMenuTwoProcessContract, APageProcessReachesTheHostsMenuOnlyThroughMessages) {
  RecordingClass host;
  host.answer = [](HWND, UINT message, WPARAM wparam, LPARAM, LRESULT* result) {
    if (message != WM_SYSCOMMAND || wparam != SC_RESTORE) return false;
    *result = 7;
    return true;
  };
  HWND form = host.Create();
  HMENU menu = GetSystemMenu(form, FALSE);
  ASSERT_NE(menu, nullptr);
  const int count = GetMenuItemCount(menu);
  const UINT maximize = GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND);

  EXPECT_EQ(RunProgram(ProgramPath(), "form_system_menu_page_process",
                       std::to_wstring(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(form)))),
            0);

  EXPECT_EQ(GetMenuItemCount(menu), count);
  EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), maximize);
  EXPECT_TRUE(host.Messages(kiv::FM_ENABLE_SYSTEM_COMMAND, kiv::FM_ENABLE_SYSTEM_COMMAND).empty());
  // Only the command carried out arrived: its flag, then WM_SYSCOMMAND.
  EXPECT_EQ(host.Messages(kiv::FM_SYSTEM_COMMAND_FLAG, kiv::FM_SYSTEM_COMMAND_FLAG).size(), 1u);
  EXPECT_EQ(host.Messages(WM_SYSCOMMAND, WM_SYSCOMMAND).size(), 1u);
}

}  // namespace

#endif  // defined(_WIN32)
