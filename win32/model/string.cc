// kernel32: the lstr functions a host uses for its window texts and class
// names. As in Windows, they count UTF-16 code units, and a bad pointer gives
// 0 (lstrlenW) or a null result instead of a crash.
#include "model/internal.h"

using namespace win32model;

namespace {

// What Windows answers where it would read or write through a null pointer.
LPWSTR Fault() {
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // namespace

extern "C" {

int WINAPI lstrlenW(LPCWSTR text) {
  if (text == nullptr) return 0;
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// lstrcpynW: at most size - 1 units of source, then the terminator (none
// when size is 0); a negative size copies the whole of source. Windows reads
// and writes only as far as it must, and fails where it would touch a null
// pointer (after what it wrote before).
LPWSTR WINAPI lstrcpynW(LPWSTR destination, LPCWSTR source, int size) {
  unsigned int room = static_cast<unsigned int>(size);
  LPWSTR out = destination;
  for (; room > 1; --room) {
    if (source == nullptr || (*source != 0 && out == nullptr)) return Fault();
    if (*source == 0) break;
    *out++ = *source++;
  }
  if (room != 0) {
    if (out == nullptr) return Fault();
    *out = 0;
  }
  return destination;
}

LPWSTR WINAPI lstrcpyW(LPWSTR destination, LPCWSTR source) { return lstrcpynW(destination, source, -1); }

LPWSTR WINAPI lstrcatW(LPWSTR destination, LPCWSTR source) {
  return lstrcpyW(destination + lstrlenW(destination), source) != nullptr ? destination : nullptr;
}

}  // extern "C"
