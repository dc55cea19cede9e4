// shlwapi: path strings.
#include <shlwapi.h>

#include "model/internal.h"

extern "C" {

// PathRemoveFileSpecW: cuts the path at its last backslash, keeping the
// backslash of a root ("C:\host.exe" gives "C:\", "\\server\share\f" gives
// "\\server\share"); after a drive colon the cut falls behind the colon and
// its backslash. Only the backslash separates. Returns whether anything was
// removed.
BOOL WINAPI PathRemoveFileSpecW(LPWSTR path) {
  if (path == nullptr) return FALSE;
  wchar_t* cut = path;
  wchar_t* at = path;
  // A leading backslash, or the two of a UNC name, stay.
  if (*at == L'\\') cut = ++at;
  if (*at == L'\\') cut = ++at;
  while (*at != 0) {
    if (*at == L'\\') {
      cut = at;
    } else if (*at == L':') {
      // The backslash right after a drive colon belongs to the root.
      cut = ++at;
      if (*at == L'\\') ++cut;
      if (*at == 0) break;
    }
    ++at;
  }
  if (*cut == 0) return FALSE;
  *cut = 0;
  return TRUE;
}

}  // extern "C"
