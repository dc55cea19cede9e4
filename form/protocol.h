// The form message protocol: the private messages through which the library
// asks the host to carry out form operations, and how their arguments and
// answers are packed. Every host speaks it, so this header ships with kiv.h.
// Messages carry only integers and window handles, since the sender may run in
// another process than the window.
#ifndef KIV_FORM_PROTOCOL_H_
#define KIV_FORM_PROTOCOL_H_

#include <windows.h>

namespace kiv {

constexpr UINT FM_TRACK_SYSTEM_MENU = WM_USER + 1000;       // wParam window, lParam pair (screen x, y)
constexpr UINT FM_ENABLE_SYSTEM_COMMAND = WM_USER + 1001;   // wParam SC_ command, lParam flag
constexpr UINT FM_SIZE_TO = WM_USER + 1003;                 // wParam flag, lParam pair; answers a pair
constexpr UINT FM_MOVE_TO = WM_USER + 1004;                 // wParam flag, lParam pair; answers a pair
constexpr UINT FM_SET_TITLE_BAR_AREAS = WM_USER + 1005;     // wParam first, lParam second
constexpr UINT FM_SET_POPUP_SIZE = WM_USER + 1007;          // lParam pair (width, height)
constexpr UINT FM_SET_POPUP_POSITION = WM_USER + 1009;      // lParam pair (x, y)
constexpr UINT FM_SET_PARENT_FORM = WM_USER + 1011;         // wParam flag
constexpr UINT FM_GET_POSITION = WM_USER + 1015;            // answers a pair (x, y)
constexpr UINT FM_GET_SIZE = WM_USER + 1016;                // answers a pair (width, height)
constexpr UINT FM_GET_TRANSPARENCY = WM_USER + 1019;        // answers an int, negative when unset
constexpr UINT FM_SET_TRANSPARENCY = WM_USER + 1020;        // wParam 0..255; answers nonzero on success
constexpr UINT FM_SYSTEM_COMMAND_FLAG = WM_USER + 1022;     // lParam flag, for the next WM_SYSCOMMAND
constexpr UINT FM_GET_MIN_WIDTH = WM_USER + 1030;
constexpr UINT FM_SET_MIN_WIDTH = WM_USER + 1031;           // lParam the whole 32-bit value
constexpr UINT FM_GET_MAX_WIDTH = WM_USER + 1032;
constexpr UINT FM_SET_MAX_WIDTH = WM_USER + 1033;
constexpr UINT FM_GET_MIN_HEIGHT = WM_USER + 1034;
constexpr UINT FM_SET_MIN_HEIGHT = WM_USER + 1035;
constexpr UINT FM_GET_MAX_HEIGHT = WM_USER + 1036;
constexpr UINT FM_SET_MAX_HEIGHT = WM_USER + 1037;
constexpr UINT FM_TERMINATE = WM_USER + 1038;               // answers nonzero when the form ends
constexpr UINT FM_SET_NON_BORDER_AREAS = WM_USER + 1039;    // wParam first, lParam second
constexpr UINT FM_SET_SYSTEM_MENU_ICON_AREAS = WM_USER + 1040;  // wParam first, lParam second
constexpr UINT FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH = WM_USER + 1041;

constexpr UINT kFirstFormMessage = FM_TRACK_SYSTEM_MENU;
constexpr UINT kLastFormMessage = FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH;

// The protocol's name of a form message ("FM_SIZE_TO"), or null for a number
// the protocol does not use.
inline const char* FormMessageName(UINT message) {
  switch (message) {
    case FM_TRACK_SYSTEM_MENU: return "FM_TRACK_SYSTEM_MENU";
    case FM_ENABLE_SYSTEM_COMMAND: return "FM_ENABLE_SYSTEM_COMMAND";
    case FM_SIZE_TO: return "FM_SIZE_TO";
    case FM_MOVE_TO: return "FM_MOVE_TO";
    case FM_SET_TITLE_BAR_AREAS: return "FM_SET_TITLE_BAR_AREAS";
    case FM_SET_POPUP_SIZE: return "FM_SET_POPUP_SIZE";
    case FM_SET_POPUP_POSITION: return "FM_SET_POPUP_POSITION";
    case FM_SET_PARENT_FORM: return "FM_SET_PARENT_FORM";
    case FM_GET_POSITION: return "FM_GET_POSITION";
    case FM_GET_SIZE: return "FM_GET_SIZE";
    case FM_GET_TRANSPARENCY: return "FM_GET_TRANSPARENCY";
    case FM_SET_TRANSPARENCY: return "FM_SET_TRANSPARENCY";
    case FM_SYSTEM_COMMAND_FLAG: return "FM_SYSTEM_COMMAND_FLAG";
    case FM_GET_MIN_WIDTH: return "FM_GET_MIN_WIDTH";
    case FM_SET_MIN_WIDTH: return "FM_SET_MIN_WIDTH";
    case FM_GET_MAX_WIDTH: return "FM_GET_MAX_WIDTH";
    case FM_SET_MAX_WIDTH: return "FM_SET_MAX_WIDTH";
    case FM_GET_MIN_HEIGHT: return "FM_GET_MIN_HEIGHT";
    case FM_SET_MIN_HEIGHT: return "FM_SET_MIN_HEIGHT";
    case FM_GET_MAX_HEIGHT: return "FM_GET_MAX_HEIGHT";
    case FM_SET_MAX_HEIGHT: return "FM_SET_MAX_HEIGHT";
    case FM_TERMINATE: return "FM_TERMINATE";
    case FM_SET_NON_BORDER_AREAS: return "FM_SET_NON_BORDER_AREAS";
    case FM_SET_SYSTEM_MENU_ICON_AREAS: return "FM_SET_SYSTEM_MENU_ICON_AREAS";
    case FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH: return "FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH";
  }
  return nullptr;
}

// Two signed 16-bit values in one 32-bit argument or answer, the first in the
// low half, as MAKELPARAM lays them out; bits above 16 are lost.
struct Pair {
  int first;
  int second;
};

constexpr LPARAM PackPair(int first, int second) {
  return static_cast<LPARAM>((static_cast<DWORD>(first) & 0xFFFFu) |
                             ((static_cast<DWORD>(second) & 0xFFFFu) << 16));
}

// Reads both halves sign-extended, so negative values arrive intact. Only the
// low 32 bits of the answer count.
constexpr Pair ReadPair(LRESULT answer) {
  return Pair{static_cast<SHORT>(static_cast<WORD>(static_cast<DWORD>(answer) & 0xFFFFu)),
              static_cast<SHORT>(static_cast<WORD>(static_cast<DWORD>(answer) >> 16))};
}

// A boolean travels as exactly 0 or 1.
constexpr WPARAM FlagArgument(bool flag) { return flag ? 1 : 0; }

// The one way the library sends a form message: synchronously, with no time
// limit, and without looking at errors (a handle that is no window answers 0).
inline LRESULT SendFormMessage(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendMessageW(window, message, wparam, lparam);
}

}  // namespace kiv

#endif  // KIV_FORM_PROTOCOL_H_
