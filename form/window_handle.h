// The window handle that a form operation calling Win32 directly acts on.
#ifndef KIV_FORM_WINDOW_HANDLE_H_
#define KIV_FORM_WINDOW_HANDLE_H_

#include "form/protocol.h"

namespace kiv {

// The handle itself, or null for a broadcast handle (IsBroadcastHandle), so
// that the operation behaves as for no window and no Win32 call it makes can
// reach every top-level window. The form messages need no such step:
// SendFormMessage refuses broadcast handles itself.
inline HWND OneWindowOrNull(HWND window) { return IsBroadcastHandle(window) ? nullptr : window; }

}  // namespace kiv

#endif  // KIV_FORM_WINDOW_HANDLE_H_
