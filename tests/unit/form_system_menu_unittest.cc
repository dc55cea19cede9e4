// The saved system-menu tables, through SaveSystemCommands itself.
#include <gtest/gtest.h>

#include <string>

#include "form/system_menu.h"
#include "include/kiv.h"

namespace {

using kiv::SystemCommand;

// Top-level windows with a system menu, destroyed with the fixture.
class SystemMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.lpszClassName = kClass;
    RegisterClassExW(&window_class);
  }
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
    UnregisterClassW(kClass, nullptr);
  }
  HWND Create() {
    HWND window = CreateWindowExW(0, kClass, L"kiv unit", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    windows_.push_back(window);
    return window;
  }

 private:
  static constexpr const wchar_t* kClass = L"KivUnitSystemMenu";
  std::vector<HWND> windows_;
};

std::wstring TextAt(HMENU menu, UINT position) {
  wchar_t text[400] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 400;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  return text;
}

void ReplaceClose(HMENU menu, const std::wstring& text) {
  DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
  std::wstring copy = text;
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING;
  info.wID = SC_CLOSE;
  info.dwTypeData = &copy[0];
  InsertMenuItemW(menu, 0, TRUE, &info);
}

// The menu saved last lacks Close, so the record of Close from the first save
// is what remains and what comes back.
TEST_F(SystemMenuTest, SaveFromMenuWithoutACommandKeepsItsEarlierRecord) {
  HWND first = Create();
  HWND second = Create();
  HMENU first_menu = GetSystemMenu(first, FALSE);
  ReplaceClose(first_menu, L"&Close first");
  kiv::SaveSystemCommands(first);
  ASSERT_TRUE(DeleteMenu(GetSystemMenu(second, FALSE), SC_CLOSE, MF_BYCOMMAND));
  kiv::SaveSystemCommands(second);

  ASSERT_TRUE(DeleteMenu(first_menu, SC_CLOSE, MF_BYCOMMAND));
  ASSERT_NE(kiv::InsertSystemCommand(first, SystemCommand::CLOSE, 0), 0);
  EXPECT_EQ(GetMenuItemID(first_menu, 0), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(TextAt(first_menu, 0), L"&Close first");
}

TEST_F(SystemMenuTest, SavedTextHoldsAtMost259Characters) {
  HWND form = Create();
  HMENU menu = GetSystemMenu(form, FALSE);
  const std::wstring kLong(300, L'x');
  ReplaceClose(menu, kLong);
  kiv::SaveSystemCommands(form);
  ASSERT_TRUE(DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND));
  ASSERT_NE(kiv::InsertSystemCommand(form, SystemCommand::CLOSE, 0), 0);
  EXPECT_EQ(TextAt(menu, 0), kLong.substr(0, 259));
}

// The record outlives every insert, but a command the menu holds is never
// inserted a second time.
TEST_F(SystemMenuTest, InsertingLeavesTheRecordForTheNextInsertButMakesNoSecondCopy) {
  HWND form = Create();
  HMENU menu = GetSystemMenu(form, FALSE);
  kiv::SaveSystemCommands(form);
  int count = GetMenuItemCount(menu);
  EXPECT_EQ(kiv::InsertSystemCommand(form, SystemCommand::SIZE, 0), 0);
  EXPECT_EQ(GetMenuItemCount(menu), count);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND));
    ASSERT_NE(kiv::InsertSystemCommand(form, SystemCommand::SIZE, 0), 0) << round;
    EXPECT_EQ(kiv::InsertSystemCommand(form, SystemCommand::SIZE, 0), 0) << round;
    EXPECT_EQ(GetMenuItemCount(menu), count) << round;
    EXPECT_EQ(TextAt(menu, 0), L"&Size") << round;
  }
}

}  // namespace
