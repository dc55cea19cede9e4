// What kiv::host keeps for an attached form, and a way to watch its windows'
// messages (the types are kept.h's): for the reference host and the tests,
// which show and check what the host side did. Not installed; hosts use
// kiv/host.h alone.
#ifndef KIV_HOST_ATTACHED_FORM_H_
#define KIV_HOST_ATTACHED_FORM_H_

#include <windows.h>

#include <cstddef>

#include "host/kept.h"

namespace kiv {
namespace host {

// What is kept for the attached form, copied; false when form is not attached.
bool GetKept(HWND form, Kept* kept);

// How many windows kiv::host has in front of theirs and how many forms it
// serves, for the tests that check that neither grows without a new form.
size_t SubclassedWindowCount();
size_t ServedFormCount();

// Sets the watcher of the form's subclassed windows (kept.h). One watcher per
// form; an empty one removes it. False when form is not attached.
bool SetWatcher(HWND form, Watcher watcher);

}  // namespace host
}  // namespace kiv

#endif  // KIV_HOST_ATTACHED_FORM_H_
