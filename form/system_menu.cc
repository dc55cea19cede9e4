// System menu commands: carrying out and showing go through the host;
// removing and putting back act on the menu itself.
#include "form/system_menu.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "form/protocol.h"
#include "form/vocabulary.h"
#include "form/window_handle.h"

namespace kiv {
namespace {

// What MIIM_ID, MIIM_STRING and MIIM_BITMAP read: identifier, text, bitmap.
constexpr UINT kSavedFields = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
constexpr UINT kTextBuffer = 260;

// The saved records hold no text pointer: the buffer they were read into is
// gone, so InsertSystemCommand points a copy at the saved text instead.
// saved_lock guards both tables and is held only while they are read or
// written, never across a Win32 call: pages of several isolates may save and
// insert on their own threads at once.
std::mutex saved_lock;
std::map<SystemCommand, MENUITEMINFOW> saved_items;
std::map<SystemCommand, std::wstring> saved_texts;

struct SavedItem {
  SystemCommand command;
  MENUITEMINFOW record;
  std::wstring text;
};

// The form's own system menu (not a copy of the default one), or null.
HMENU SystemMenuOf(HWND form) { return GetSystemMenu(OneWindowOrNull(form), FALSE); }

// Whether menu or one of its submenus holds an item with identifier id (the
// search GetMenuState makes by command).
bool HoldsItem(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

}  // namespace

void SaveSystemCommands(HWND form) {
  HMENU menu = SystemMenuOf(form);
  if (menu == nullptr) return;
  // Read first, stored afterwards under the lock.
  std::vector<SavedItem> read;
  for (int index = 0; index < GetMenuItemCount(menu); ++index) {
    UINT id = GetMenuItemID(menu, index);
    SystemCommand command;
    if (!SystemCommandOf(id, &command)) continue;
    wchar_t text[kTextBuffer] = {};
    MENUITEMINFOW record = {};
    record.cbSize = sizeof record;
    record.fMask = kSavedFields;
    record.dwTypeData = text;
    record.cch = kTextBuffer;
    GetMenuItemInfoW(menu, id, FALSE, &record);
    record.dwTypeData = nullptr;
    read.push_back({command, record, text});
  }
  std::lock_guard<std::mutex> hold(saved_lock);
  for (const SavedItem& item : read) {
    saved_items[item.command] = item.record;
    saved_texts[item.command] = item.text;
  }
}

int DoSystemCommand(HWND form, SystemCommand command, bool flag) {
  UINT win32_command = Win32CommandOf(command);
  SendFormMessage(form, FM_SYSTEM_COMMAND_FLAG, 0, static_cast<LPARAM>(FlagArgument(flag)));
  return static_cast<int>(SendFormMessage(form, WM_SYSCOMMAND, win32_command, 0));
}

unsigned long TrackSystemMenu(HWND window, int x, int y, HWND) {
  POINT point = {x, y};
  ClientToScreen(OneWindowOrNull(window), &point);
  LRESULT answer =
      SendFormMessage(window, FM_TRACK_SYSTEM_MENU, reinterpret_cast<WPARAM>(window), PackPair(point.x, point.y));
  return static_cast<DWORD>(answer);
}

int DeleteSystemCommand(HWND form, SystemCommand command) {
  HMENU menu = SystemMenuOf(form);
  if (menu == nullptr) return 0;
  UINT win32_command = Win32CommandOf(command);
  if (win32_command == 0) return 0;
  SaveSystemCommands(form);
  return DeleteMenu(menu, win32_command, MF_BYCOMMAND);
}

bool EnableSystemCommand(HWND window, SystemCommand command, bool enable) {
  if (SystemMenuOf(window) == nullptr) return false;
  UINT win32_command = Win32CommandOf(command);
  if (win32_command == 0) return false;
  return SendFormMessage(window, FM_ENABLE_SYSTEM_COMMAND, win32_command, static_cast<LPARAM>(FlagArgument(enable))) !=
         0;
}

int InsertSystemCommand(HWND form, SystemCommand command, int position) {
  HMENU menu = SystemMenuOf(form);
  if (menu == nullptr) return 0;
  // Below 1000 an index (negative ones included); from 1000 the identifier of
  // the item to insert before, a SystemCommand translated, anything higher raw.
  bool by_position = position < static_cast<int>(SystemCommand::RESTORE);
  UINT item = static_cast<UINT>(position);
  if (!by_position) {
    UINT translated = Win32CommandOf(static_cast<SystemCommand>(position));
    if (translated != 0) item = translated;
  }
  MENUITEMINFOW record;
  std::wstring text;
  {
    std::lock_guard<std::mutex> hold(saved_lock);
    auto saved = saved_items.find(command);
    if (saved == saved_items.end()) return 0;
    record = saved->second;
    text = saved_texts[command];
  }
  // A command is in the menu once or not at all: putting back a command the
  // menu holds would let a page grow its host's menu without end.
  if (HoldsItem(menu, record.wID)) return 0;
  record.dwTypeData = &text[0];
  record.cch = static_cast<UINT>(text.size());
  return InsertMenuItemW(menu, item, by_position ? TRUE : FALSE, &record);
}

}  // namespace kiv
