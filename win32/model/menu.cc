// user32: menus, the per-window system menu copies, and TrackPopupMenu.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

// A found item: the menu that holds it (a submenu when found by command
// there) and its index.
struct ItemPlace {
  Menu* menu = nullptr;
  size_t index = 0;
  MenuItem& item() const { return menu->items[index]; }
};

// What TrackPopupMenu reports as chosen, and the calls it saw.
UINT track_command = 0;
std::vector<control::TrackPopupMenuCall>& TrackCalls() {
  static auto* calls = new std::vector<control::TrackPopupMenuCall>;
  return *calls;
}

bool reset_hook = AddResetHook([] {
  track_command = 0;
  TrackCalls().clear();
});

Menu* FindMenu(HMENU menu) {
  auto& menus = GetState().menus;
  auto it = menus.find(FromHandle(menu));
  return it == menus.end() ? nullptr : it->second.get();
}

Menu* FindMenuOrFail(HMENU menu) {
  Menu* record = FindMenu(menu);
  if (record == nullptr) SetError(ERROR_INVALID_MENU_HANDLE);
  return record;
}

Menu& NewMenu() {
  State& state = GetState();
  auto record = std::make_unique<Menu>();
  record->handle = reinterpret_cast<HMENU>(state.next_menu);
  state.next_menu += 2;
  Menu& menu = *record;
  state.menus[FromHandle(menu.handle)] = std::move(record);
  return menu;
}

// Destroys a menu and, as DestroyMenu does, every submenu it holds.
void EraseMenu(HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return;
  std::vector<HMENU> submenus;
  for (const MenuItem& item : menu->items) {
    if (item.submenu != nullptr) submenus.push_back(item.submenu);
  }
  if (menu->system_owner != nullptr) {
    if (Window* owner = FindWindowRecord(menu->system_owner)) {
      if (owner->system_menu == handle) owner->system_menu = nullptr;
    }
  }
  GetState().menus.erase(FromHandle(handle));
  for (HMENU submenu : submenus) EraseMenu(submenu);
}

// By command the search goes depth first, into a submenu before the popup
// item's own identifier is compared, as user32 searches.
bool FindByCommand(Menu& menu, UINT id, ItemPlace* place, int depth) {
  if (depth > 32) return false;  // a menu that holds itself
  for (size_t i = 0; i < menu.items.size(); ++i) {
    MenuItem& item = menu.items[i];
    if (item.submenu != nullptr) {
      if (Menu* submenu = FindMenu(item.submenu)) {
        if (FindByCommand(*submenu, id, place, depth + 1)) return true;
      }
    }
    if (item.id == id) {
      *place = {&menu, i};
      return true;
    }
  }
  return false;
}

constexpr int kMaxMenuDepth = 30;  // Wine's MAXMENUDEPTH

// Wine's MENU_depth: how deep the submenus below a menu go, counted up to
// just past the limit, so a menu that holds itself ends too.
int MenuDepth(HMENU handle, int depth) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return depth;
  if (++depth > kMaxMenuDepth) return depth;
  int deepest = depth;
  for (const MenuItem& item : menu->items) {
    if (deepest > kMaxMenuDepth) break;
    if (item.submenu != nullptr) deepest = std::max(deepest, MenuDepth(item.submenu, depth));
  }
  return deepest;
}

// Whether the submenu of a popup item just put into a menu, holding it,
// nests no deeper than Windows lets menus nest; Wine sets no error when it
// refuses one.
bool WithinDepth(const MenuItem& item) {
  return item.submenu == nullptr || MenuDepth(item.submenu, 0) <= kMaxMenuDepth;
}

bool FindItem(Menu& menu, UINT item, bool by_position, ItemPlace* place) {
  if (by_position) {
    if (item >= menu.items.size()) return false;
    *place = {&menu, item};
    return true;
  }
  return FindByCommand(menu, item, place, 0);
}

void Append(Menu& menu, UINT id, const wchar_t* text, HBITMAP bitmap, UINT state = MFS_ENABLED) {
  MenuItem item;
  item.id = id;
  item.text = text;
  item.bitmap = bitmap;
  item.state = state;
  menu.items.push_back(std::move(item));
}

void AppendSeparator(Menu& menu) {
  MenuItem item;
  item.type = MFT_SEPARATOR;
  item.state = MFS_GRAYED;  // user32 greys separators it appends
  menu.items.push_back(std::move(item));
}

// The standard system menu of Windows since Vista, with the texts, shortcuts
// and bitmaps Wine gives it; Wine's own last item ("About Wine", after a
// second separator) is left out, as Windows has none.
HMENU NewSystemMenu(HWND owner) {
  Menu& menu = NewMenu();
  menu.system_owner = owner;
  Append(menu, SC_RESTORE, L"&Restore", HBMMENU_POPUP_RESTORE);
  Append(menu, SC_MOVE, L"&Move", nullptr);
  Append(menu, SC_SIZE, L"&Size", nullptr);
  Append(menu, SC_MINIMIZE, L"Mi&nimize", HBMMENU_POPUP_MINIMIZE);
  Append(menu, SC_MAXIMIZE, L"Ma&ximize", HBMMENU_POPUP_MAXIMIZE);
  AppendSeparator(menu);
  Append(menu, SC_CLOSE, L"&Close\tAlt+F4", HBMMENU_POPUP_CLOSE, MFS_DEFAULT);
  return menu.handle;
}

// MENUITEMINFOW as Windows 98 and later know it, or the older form without
// hbmpItem, which knows neither strings, bitmaps nor types by themselves.
bool KnownInfoSize(UINT size, UINT mask) {
  if (size == sizeof(MENUITEMINFOW)) return true;
  return size == offsetof(MENUITEMINFOW, hbmpItem) && (mask & (MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE)) == 0;
}

// The menu a MENUITEMINFOW call works on, once the structure is known.
Menu* MenuForInfo(HMENU menu, const MENUITEMINFOW* info) {
  if (info == nullptr || !KnownInfoSize(info->cbSize, info->fMask)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return FindMenuOrFail(menu);
}

// Copies at most size - 1 characters and the terminator; cch becomes the
// number copied, or the text's length when there is no buffer.
void CopyText(const std::wstring& text, LPMENUITEMINFOW info) {
  if (info->dwTypeData == nullptr || info->cch == 0) {
    info->cch = static_cast<UINT>(text.size());
    return;
  }
  size_t count = std::min<size_t>(text.size(), info->cch - 1);
  text.copy(info->dwTypeData, count);
  info->dwTypeData[count] = 0;
  info->cch = static_cast<UINT>(count);
}

}  // namespace

void DestroySystemMenu(HWND window) {
  std::vector<HMENU> copies;
  for (auto& entry : GetState().menus) {
    if (entry.second->system_owner == window) copies.push_back(entry.second->handle);
  }
  for (HMENU menu : copies) EraseMenu(menu);
}

namespace control {

void SetTrackPopupMenuCommand(UINT command) {
  Lock lock(GetState().mutex);
  track_command = command;
}

std::vector<TrackPopupMenuCall> TrackPopupMenuCalls() {
  Lock lock(GetState().mutex);
  return TrackCalls();
}

}  // namespace control
}  // namespace win32model

extern "C" {

// GetSystemMenu: each window with WS_SYSMENU gets its own copy of the standard
// menu on first use. Reverting destroys the copy and returns null; the next
// call makes a fresh one.
HMENU WINAPI GetSystemMenu(HWND window, BOOL revert) {
  Lock lock(GetState().mutex);
  Window* record = FindWindowRecord(window);
  if (record == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (revert) {
    if (record->system_menu != nullptr) EraseMenu(record->system_menu);
    record->system_menu = nullptr;
    return nullptr;
  }
  // A copy the program destroyed itself is made again rather than handed out
  // dead.
  if (record->system_menu != nullptr && FindMenu(record->system_menu) == nullptr) {
    record->system_menu = nullptr;
  }
  if (record->system_menu == nullptr && (record->style & WS_SYSMENU)) {
    record->system_menu = NewSystemMenu(window);
  }
  return record->system_menu;
}

HMENU WINAPI CreatePopupMenu(void) {
  Lock lock(GetState().mutex);
  return NewMenu().handle;
}

// DestroyMenu: submenus go with their menu.
BOOL WINAPI DestroyMenu(HMENU menu) {
  Lock lock(GetState().mutex);
  if (FindMenuOrFail(menu) == nullptr) return FALSE;
  EraseMenu(menu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
  Lock lock(GetState().mutex);
  return FindMenu(menu) != nullptr;
}

// GetMenuItemCount: -1 for a handle that is no menu.
int WINAPI GetMenuItemCount(HMENU menu) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

// GetMenuItemID: -1 for a popup item or a position with no item; 0 for a
// separator.
UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) {
    return static_cast<UINT>(-1);
  }
  const MenuItem& item = record->items[position];
  return item.submenu != nullptr ? static_cast<UINT>(-1) : item.id;
}

// GetMenuState: type and state flags; for a popup item the submenu's item
// count in the high byte and MF_POPUP; -1 when there is no such item.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  ItemPlace place;
  if (record == nullptr || !FindItem(*record, item, (flags & MF_BYPOSITION) != 0, &place)) {
    return static_cast<UINT>(-1);
  }
  const MenuItem& found = place.item();
  if (found.submenu != nullptr) {
    Menu* submenu = FindMenu(found.submenu);
    UINT count = submenu == nullptr ? 0 : static_cast<UINT>(submenu->items.size());
    return (count << 8) | ((found.type | found.state) & 0xFF) | MF_POPUP;
  }
  return found.type | found.state;
}

// GetMenuItemInfoW: the fields the mask names. A text buffer too small gets
// as much as fits and the terminator.
BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOW info) {
  Lock lock(GetState().mutex);
  Menu* record = MenuForInfo(menu, info);
  if (record == nullptr) return FALSE;
  ItemPlace place;
  if (!FindItem(*record, item, by_position != FALSE, &place)) {
    SetError(by_position ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  const MenuItem& found = place.item();
  UINT mask = info->fMask;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = found.type;
  if (mask & MIIM_STATE) info->fState = found.state;
  if (mask & MIIM_ID) info->wID = found.id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = found.submenu;
  if (mask & MIIM_DATA) info->dwItemData = found.data;
  if (mask & MIIM_BITMAP) info->hbmpItem = found.bitmap;
  if (mask & (MIIM_STRING | MIIM_TYPE)) CopyText(found.text, info);
  return TRUE;
}

// InsertMenuItemW: before the item at a position (past the end, -1
// included, appends) or before the item with an identifier, in whichever
// submenu holds it; an identifier found nowhere appends, as Wine does.
BOOL WINAPI InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
  Lock lock(GetState().mutex);
  Menu* record = MenuForInfo(menu, info);
  if (record == nullptr) return FALSE;
  UINT mask = info->fMask;
  if ((mask & MIIM_SUBMENU) && info->hSubMenu != nullptr && FindMenu(info->hSubMenu) == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem added;
  if (mask & (MIIM_FTYPE | MIIM_TYPE)) added.type = info->fType;
  if (mask & MIIM_STATE) added.state = info->fState;
  if (mask & MIIM_ID) added.id = info->wID;
  if (mask & MIIM_SUBMENU) added.submenu = info->hSubMenu;
  if (mask & MIIM_DATA) added.data = info->dwItemData;
  if (mask & MIIM_BITMAP) added.bitmap = info->hbmpItem;
  // The whole text is taken, whatever cch says; a null text makes the item a
  // separator.
  if (mask & MIIM_STRING) {
    if (info->dwTypeData != nullptr) {
      added.text = info->dwTypeData;
    } else {
      added.type |= MFT_SEPARATOR;
    }
  } else if ((mask & MIIM_TYPE) && !(info->fType & MFT_SEPARATOR) && info->dwTypeData != nullptr) {
    added.text = info->dwTypeData;
  }

  Menu* target = record;
  size_t index = record->items.size();
  ItemPlace place;
  if (FindItem(*record, item, by_position != FALSE, &place)) {
    target = place.menu;
    index = place.index;
  }
  auto inserted = target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(added));
  if (WithinDepth(*inserted)) return TRUE;
  target->items.erase(inserted);
  return FALSE;
}

// AppendMenuW: a string item, a separator, or (MF_POPUP) the submenu whose
// handle is the identifier.
BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  if (record == nullptr) return FALSE;
  if (flags & MF_SEPARATOR) {
    AppendSeparator(*record);
    return TRUE;
  }
  MenuItem added;
  added.id = static_cast<UINT>(id);
  added.state = flags & (MF_GRAYED | MF_DISABLED);
  if (flags & MF_POPUP) {
    HMENU submenu = reinterpret_cast<HMENU>(id);
    if (FindMenu(submenu) == nullptr) {
      SetError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    added.submenu = submenu;
  }
  if (text != nullptr) added.text = text;
  record->items.push_back(std::move(added));
  if (WithinDepth(record->items.back())) return TRUE;
  record->items.back() = MenuItem{};  // Wine keeps the item it made, empty
  return FALSE;
}

// DeleteMenu: removes the item and destroys its submenu, if any.
BOOL WINAPI DeleteMenu(HMENU menu, UINT item, UINT flags) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  ItemPlace place;
  if (record == nullptr || !FindItem(*record, item, (flags & MF_BYPOSITION) != 0, &place)) return FALSE;
  HMENU submenu = place.item().submenu;
  place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
  if (submenu != nullptr) EraseMenu(submenu);
  return TRUE;
}

// EnableMenuItem: sets MF_GRAYED and MF_DISABLED as flags give them; returns
// the previous two bits, or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Lock lock(GetState().mutex);
  Menu* record = FindMenuOrFail(menu);
  ItemPlace place;
  if (record == nullptr || !FindItem(*record, item, (flags & MF_BYPOSITION) != 0, &place)) return -1;
  MenuItem& found = place.item();
  UINT previous = found.state & (MF_GRAYED | MF_DISABLED);
  found.state = (found.state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

// TrackPopupMenu: nobody chooses here, so the command comes from the model's
// control (0: dismissed). With TPM_RETURNCMD it is returned; otherwise a
// chosen command is posted to the window (WM_SYSCOMMAND from a system menu,
// else WM_COMMAND) and the call reports success.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, LPCRECT) {
  UINT command = 0;
  bool system = false;
  {
    Lock lock(GetState().mutex);
    Menu* record = FindMenuOrFail(menu);
    if (record == nullptr) return FALSE;
    if (FindWindowRecord(window) == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    system = record->system_owner != nullptr;
    TrackCalls().push_back({menu, flags, x, y, window});
    command = track_command;
  }
  if (!(flags & TPM_NONOTIFY)) {
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, system ? 1 : 0));
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command != 0) {
    if (system) {
      PostMessageW(window, WM_SYSCOMMAND, command, MAKELPARAM(x, y));
    } else {
      PostMessageW(window, WM_COMMAND, command, 0);
    }
  }
  return TRUE;
}

}  // extern "C"
