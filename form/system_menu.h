// The saved standard items of system menus, from which InsertSystemCommand
// puts a removed command back.
//
// When they are saved: DeleteSystemCommand saves the standard items of the
// form's system menu just before its DeleteMenu (and only for a command it
// can translate), so the item it removes is always among those saved. A save
// replaces only the records of the items the menu still has and never drops
// one, so every command that DeleteSystemCommand ever removed, from any form,
// can be put back: after a second delete on the same form (whose menu lacks
// the first command by then), and after removals on one form and then another
// (the later form's items replace the earlier records, with the same
// identifiers). The tables are process-wide, keyed by the command alone,
// empty at load and never emptied, and read and written under a lock of
// their own, so saves, deletes and inserts may run on any threads at once.
#ifndef KIV_FORM_SYSTEM_MENU_H_
#define KIV_FORM_SYSTEM_MENU_H_

#include "include/kiv.h"

namespace kiv {

// Saves the identifier, text (at most 259 characters) and bitmap of each of
// the six standard commands that form's system menu holds, replacing earlier
// records of those commands. Without a system menu it saves nothing.
void SaveSystemCommands(HWND form);

}  // namespace kiv

#endif  // KIV_FORM_SYSTEM_MENU_H_
