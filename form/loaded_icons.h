// The icons SetFormIcon loaded, kept for as long as a window may show them.
//
// Every SetFormIcon call loads an icon of its own, so a page that sets icons
// in a loop would exhaust the process's GDI handles (and then every icon and
// bitmap load of the host fails). An icon is therefore destroyed once no
// window shows it any more: neither the form it was given to (its big or
// small icon, or its class icons) nor, after that form is gone, the class it
// was the icon of (which other windows of that class show). A form still
// showing an icon keeps it, so the icons alive are at most those in use.
#ifndef KIV_FORM_LOADED_ICONS_H_
#define KIV_FORM_LOADED_ICONS_H_

#include <windows.h>

namespace kiv {

// Takes over icon, which SetFormIcon loaded and has just given to form, then
// destroys every icon taken over before that no window shows any more. Where
// a window's use cannot be read without sending to a form other than this
// one, the icon is kept until that form gets a new icon or is gone. Safe to
// call from several threads; no lock is held while a message is sent.
void AdoptFormIcon(HICON icon, HWND form);

}  // namespace kiv

#endif  // KIV_FORM_LOADED_ICONS_H_
