// The one translation from SystemCommand to its Win32 system command.
#ifndef KIV_FORM_VOCABULARY_H_
#define KIV_FORM_VOCABULARY_H_

#include "include/kiv.h"

namespace kiv {

// SC_RESTORE ... SC_CLOSE for RESTORE ... CLOSE; 0 (no command) for any other
// value.
UINT Win32CommandOf(SystemCommand command);

// The SystemCommand whose Win32 command is id, if any.
bool SystemCommandOf(UINT id, SystemCommand* command);

}  // namespace kiv

#endif  // KIV_FORM_VOCABULARY_H_
