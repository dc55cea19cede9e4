// The menu functions of Win32 as the library and the host use them. Wine is
// the reference; the model must agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

using kiv_test::RecordingClass;

constexpr UINT kNoItem = static_cast<UINT>(-1);

std::vector<UINT> IdsOf(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

int IndexOf(HMENU menu, UINT id) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (GetMenuItemID(menu, i) == id) return i;
  }
  return -1;
}

std::wstring TextOf(HMENU menu, UINT item, BOOL by_position) {
  wchar_t text[100] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 100;
  return GetMenuItemInfoW(menu, item, by_position, &info) ? text : L"(none)";
}

// An item to insert: identifier and text.
MENUITEMINFOW TextItem(UINT id, wchar_t* text) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING;
  info.wID = id;
  info.dwTypeData = text;
  return info;
}

// A menu handle that was one and is no more.
HMENU DeadMenu() {
  HMENU menu = CreatePopupMenu();
  DestroyMenu(menu);
  return menu;
}

TEST(Win32MenuContract, SystemMenuHasTheStandardItemsInTheirOrder) {
  const struct {
    UINT id;
    const wchar_t* text;
    HBITMAP bitmap;
  } kStandard[] = {
      {SC_RESTORE, L"&Restore", HBMMENU_POPUP_RESTORE},
      {SC_MOVE, L"&Move", nullptr},
      {SC_SIZE, L"&Size", nullptr},
      {SC_MINIMIZE, L"Mi&nimize", HBMMENU_POPUP_MINIMIZE},
      {SC_MAXIMIZE, L"Ma&ximize", HBMMENU_POPUP_MAXIMIZE},
      {SC_CLOSE, L"&Close\tAlt+F4", HBMMENU_POPUP_CLOSE},
  };
  RecordingClass host;
  HWND window = host.Create();
  HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_NE(menu, nullptr);
  int previous = -1;
  for (const auto& each : kStandard) {
    wchar_t text[100] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = 100;
    ASSERT_TRUE(GetMenuItemInfoW(menu, each.id, FALSE, &info)) << each.id;
    EXPECT_EQ(info.wID, each.id);
    EXPECT_EQ(std::wstring(text), each.text);
    EXPECT_EQ(info.cch, wcslen(each.text));
    EXPECT_EQ(info.hbmpItem, each.bitmap);
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING));
    EXPECT_EQ(info.fState, static_cast<UINT>(each.id == SC_CLOSE ? MFS_DEFAULT : MFS_ENABLED));
    int index = IndexOf(menu, each.id);
    EXPECT_GT(index, previous) << each.id;
    previous = index;
  }
  // A separator sets Close apart.
  int close = IndexOf(menu, SC_CLOSE);
  EXPECT_NE(GetMenuState(menu, close - 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetMenuItemID(menu, close - 1), 0u);
}

TEST(Win32MenuContract, EachWindowWithSysMenuStyleGetsItsOwnCopy) {
  RecordingClass host;
  HWND first = host.Create();
  HWND second = host.Create(WS_POPUP | WS_SYSMENU);
  HWND child = host.Create(WS_CHILD | WS_CAPTION | WS_SYSMENU, first, 0, {0, 0, 50, 50});
  HMENU menu = GetSystemMenu(first, FALSE);
  EXPECT_EQ(GetSystemMenu(first, FALSE), menu);
  EXPECT_TRUE(IsMenu(menu));
  HMENU other = GetSystemMenu(second, FALSE);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, menu);
  EXPECT_NE(GetSystemMenu(child, FALSE), nullptr);
  ASSERT_TRUE(DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND));
  EXPECT_NE(IndexOf(other, SC_CLOSE), -1);  // the copies are independent

  EXPECT_EQ(GetSystemMenu(host.Create(WS_POPUP), FALSE), nullptr);
  EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
}

TEST(Win32MenuContract, RevertDestroysTheCopyAndTheNextOneIsFresh) {
  RecordingClass host;
  HWND window = host.Create();
  HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_TRUE(DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND));
  EXPECT_FALSE(DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND));  // gone already
  EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  HMENU fresh = GetSystemMenu(window, FALSE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(IndexOf(fresh, SC_CLOSE), -1);
  // Reverting a window that has no copy, or no system menu, gives null too.
  EXPECT_EQ(GetSystemMenu(host.Create(), TRUE), nullptr);
  EXPECT_EQ(GetSystemMenu(host.Create(WS_POPUP), TRUE), nullptr);

  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(fresh));  // the copy goes with its window
}

TEST(Win32MenuContract, TextBufferTooSmallGetsWhatFitsAndTheTerminator) {
  RecordingClass host;
  HMENU menu = GetSystemMenu(host.Create(), FALSE);
  const struct {
    UINT cch;
    const wchar_t* text;  // null: the buffer is left alone
    UINT cch_after;
  } kCases[] = {
      {0, nullptr, 5}, {1, L"", 0}, {3, L"&M", 2}, {6, L"&Move", 5}, {7, L"&Move", 5},
  };
  for (const auto& each : kCases) {
    wchar_t buffer[10];
    for (wchar_t& c : buffer) c = L'#';
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = each.cch;
    ASSERT_TRUE(GetMenuItemInfoW(menu, SC_MOVE, FALSE, &info)) << each.cch;
    EXPECT_EQ(info.cch, each.cch_after) << each.cch;
    if (each.text == nullptr) {
      EXPECT_EQ(buffer[0], L'#');
    } else {
      EXPECT_EQ(std::wstring(buffer), each.text);
    }
  }
  MENUITEMINFOW length = {};
  length.cbSize = sizeof length;
  length.fMask = MIIM_STRING;
  length.cch = 50;
  ASSERT_TRUE(GetMenuItemInfoW(menu, SC_MOVE, FALSE, &length));  // no buffer: the length
  EXPECT_EQ(length.cch, 5u);
}

TEST(Win32MenuContract, InsertGoesBeforeAPositionOrAnIdentifier) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 100, L"a"));
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 101, L"b"));
  wchar_t text[] = L"x";
  MENUITEMINFOW info = TextItem(0, text);
  info.cch = 0;  // ignored when the text is set
  const struct {
    UINT item;
    BOOL by_position;
    UINT id;
  } kInserts[] = {
      {50, TRUE, 200},       // past the end: appended
      {kNoItem, TRUE, 201},  // -1: appended
      {101, FALSE, 202},     // before the item with identifier 101
      {999, FALSE, 203},     // an identifier found nowhere: appended
      {0, TRUE, 204},        // first
  };
  for (const auto& each : kInserts) {
    info.wID = each.id;
    EXPECT_TRUE(InsertMenuItemW(menu, each.item, each.by_position, &info)) << each.id;
  }
  EXPECT_EQ(IdsOf(menu), (std::vector<UINT>{204, 100, 202, 101, 200, 201, 203}));
  EXPECT_EQ(TextOf(menu, 204, FALSE), L"x");
  EXPECT_FALSE(InsertMenuItemW(menu, 0, TRUE, nullptr));
  DestroyMenu(menu);
}

TEST(Win32MenuContract, ByCommandReachesIntoSubmenus) {
  HMENU inner = CreatePopupMenu();
  AppendMenuW(inner, MF_STRING, 100, L"a");
  AppendMenuW(inner, MF_STRING, 101, L"b");
  HMENU outer = CreatePopupMenu();
  AppendMenuW(outer, MF_STRING, 1, L"one");
  ASSERT_TRUE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"sub"));

  EXPECT_EQ(TextOf(outer, 100, FALSE), L"a");
  EXPECT_EQ(GetMenuItemID(outer, 1), kNoItem);  // a popup item has no command
  EXPECT_EQ(GetMenuState(outer, 1, MF_BYPOSITION), static_cast<UINT>((2 << 8) | MF_POPUP));

  wchar_t text[] = L"x";
  MENUITEMINFOW info = TextItem(300, text);
  ASSERT_TRUE(InsertMenuItemW(outer, 101, FALSE, &info));
  EXPECT_EQ(IdsOf(inner), (std::vector<UINT>{100, 300, 101}));
  EXPECT_EQ(EnableMenuItem(outer, 101, MF_BYCOMMAND | MF_GRAYED), 0);
  EXPECT_EQ(GetMenuState(inner, 101, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  ASSERT_TRUE(DeleteMenu(outer, 100, MF_BYCOMMAND));
  EXPECT_EQ(IdsOf(inner), (std::vector<UINT>{300, 101}));
  EXPECT_EQ(GetMenuItemCount(outer), 2);

  // Deleting the popup item destroys its submenu; destroying a menu, the
  // submenus it holds.
  ASSERT_TRUE(DeleteMenu(outer, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(inner));
  HMENU second = CreatePopupMenu();
  AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(second), L"sub");
  ASSERT_TRUE(DestroyMenu(outer));
  EXPECT_FALSE(IsMenu(outer));
  EXPECT_FALSE(IsMenu(second));
}

TEST(Win32MenuContract, EnableMenuItemReturnsThePreviousState) {
  RecordingClass host;
  HMENU menu = GetSystemMenu(host.Create(), FALSE);
  const struct {
    UINT flags;
    int previous;
    UINT state;
  } kSteps[] = {
      {MF_GRAYED, 0, MF_GRAYED},
      {MF_DISABLED, MF_GRAYED, MF_DISABLED},
      {MF_ENABLED, MF_DISABLED, MF_ENABLED},
  };
  for (const auto& step : kSteps) {
    EXPECT_EQ(EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | step.flags), step.previous) << step.flags;
    EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), step.state) << step.flags;
  }
  EXPECT_EQ(EnableMenuItem(menu, 0x4321, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(GetMenuState(menu, 0x4321, MF_BYCOMMAND), kNoItem);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MFS_DEFAULT));
}

TEST(Win32MenuContract, HandleThatIsNoMenuFailsEverywhere) {
  HMENU dead = DeadMenu();
  EXPECT_FALSE(IsMenu(dead));
  EXPECT_FALSE(DestroyMenu(dead));
  EXPECT_EQ(GetMenuItemCount(dead), -1);
  EXPECT_EQ(GetMenuItemID(dead, 0), kNoItem);
  EXPECT_EQ(GetMenuState(dead, 0, MF_BYPOSITION), kNoItem);
  EXPECT_EQ(EnableMenuItem(dead, 0, MF_BYPOSITION | MF_GRAYED), -1);
  EXPECT_FALSE(DeleteMenu(dead, 0, MF_BYPOSITION));
  EXPECT_FALSE(AppendMenuW(dead, MF_STRING, 5, L"z"));
  wchar_t text[] = L"x";
  MENUITEMINFOW info = TextItem(5, text);
  EXPECT_FALSE(InsertMenuItemW(dead, 0, TRUE, &info));
  EXPECT_FALSE(GetMenuItemInfoW(dead, 0, TRUE, &info));

  // A size the structure never had fails even on a good menu.
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 7, L"seven");
  info.cbSize = 12;
  EXPECT_FALSE(GetMenuItemInfoW(menu, 7, FALSE, &info));
  EXPECT_FALSE(InsertMenuItemW(menu, 0, TRUE, &info));
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetMenuItemInfoW(menu, 99, TRUE, &info));
  EXPECT_FALSE(GetMenuItemInfoW(menu, 99, FALSE, &info));
  DestroyMenu(menu);
}

HMENU SubmenuAt(HMENU menu, UINT position) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU;
  return GetMenuItemInfoW(menu, position, TRUE, &info) ? info.hSubMenu : nullptr;
}

// Wine lets submenus nest 30 deep below the one inserted, and refuses
// (without an error) a popup item whose submenu goes deeper or holds the
// menu it goes into; menus may grow any deeper from the top.
TEST(Win32MenuContract, SubmenusNestOnlyToWindowsDepth) {
  std::vector<HMENU> made;
  auto popup = [&made] {
    made.push_back(CreatePopupMenu());
    return made.back();
  };
  auto nest = [](HMENU menu, HMENU submenu, bool by_info) {
    if (!by_info) return AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), L"sub") != FALSE;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU | MIIM_STRING;
    info.hSubMenu = submenu;
    info.dwTypeData = const_cast<wchar_t*>(L"sub");
    return InsertMenuItemW(menu, 0, TRUE, &info) != FALSE;
  };
  for (bool by_info : {false, true}) {
    SCOPED_TRACE(by_info ? "InsertMenuItemW" : "AppendMenuW");
    HMENU inner = popup();
    AppendMenuW(inner, MF_STRING, 1, L"leaf");
    int nested = 0;
    for (; nested < 40; ++nested) {
      HMENU outer = popup();
      SetLastError(0);
      if (!nest(outer, inner, by_info)) break;
      inner = outer;
    }
    EXPECT_EQ(nested, 30);
    EXPECT_EQ(GetLastError(), 0u);
    // AppendMenuW leaves the item it made, empty; InsertMenuItemW none.
    EXPECT_EQ(GetMenuItemCount(made.back()), by_info ? 0 : 1);
    EXPECT_EQ(SubmenuAt(made.back(), 0), nullptr);
    HMENU top = popup();
    HMENU deepest = top;
    for (int i = 0; i < 40; ++i) {
      HMENU sub = popup();
      ASSERT_TRUE(nest(deepest, sub, by_info)) << i;
      deepest = sub;
    }
    HMENU self = popup();
    EXPECT_FALSE(nest(self, self, by_info));
    HMENU a = popup();
    HMENU b = popup();
    ASSERT_TRUE(nest(a, b, by_info));
    EXPECT_FALSE(nest(b, a, by_info));
    EXPECT_EQ(SubmenuAt(b, 0), nullptr);
  }
  for (HMENU menu : made) DestroyMenu(menu);
}

}  // namespace
