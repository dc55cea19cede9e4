// kernel32: module file names and the file system, with paths in Wine's form:
// drive Z: is the Linux root, and both separators are accepted.
#include <unistd.h>

#include <climits>
#include <string>

#include "model/internal.h"

using namespace win32model;

namespace win32model {

// Z:\srv\app/node.dll -> /srv/app/node.dll; a path without a drive is taken
// as Linux's own.
std::string LinuxPathOf(const std::wstring& path) {
  std::wstring rest = path;
  if (rest.size() >= 2 && rest[1] == L':' && (rest[0] == L'Z' || rest[0] == L'z')) rest = rest.substr(2);
  for (wchar_t& c : rest) {
    if (c == L'\\') c = L'/';
  }
  return WideToUtf8(rest);
}

std::wstring WindowsPathOf(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + wide;
}

namespace {

std::wstring ExecutablePath() {
  char buffer[PATH_MAX + 1];
  ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) return L"";
  return WindowsPathOf(std::string(buffer, static_cast<size_t>(length)));
}

}  // namespace
}  // namespace win32model

extern "C" {

// GetModuleFileNameW: the running executable for a null module. A buffer too
// small gets the truncated, terminated name, the full size is returned and
// the error is ERROR_INSUFFICIENT_BUFFER, as on Windows since Vista.
DWORD WINAPI GetModuleFileNameW(HMODULE, LPWSTR name, DWORD size) {
  std::wstring path = ExecutablePath();
  if (name == nullptr || size == 0) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    path.copy(name, size - 1);
    name[size - 1] = 0;
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(name, path.size());
  name[path.size()] = 0;
  SetError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

}  // extern "C"
