// The application directory and the Node availability test. Everything here
// starts from the executable's module file name (GetModuleFileName with no
// module): never the current directory, never this library's own file.
#include "discovery/app_directory.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "include/kiv.h"

namespace kiv {
namespace {

DWORD ModuleFileName(char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); }
DWORD ModuleFileName(wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }

// Reads the executable's file name into a MAX_PATH buffer and returns its
// length, or 0 when it cannot be read. A name that fills the buffer has been
// cut (Windows then reports ERROR_INSUFFICIENT_BUFFER, and Wine and Windows
// XP leave it unterminated); a cut name names another file, so it counts as
// unreadable too.
template <typename Char>
DWORD ReadModuleFileName(Char (&buffer)[MAX_PATH]) {
  DWORD length = ModuleFileName(buffer, MAX_PATH);
  return length < MAX_PATH ? length : 0;
}

size_t LastSeparator(const std::wstring& path) { return path.rfind(L'\\'); }

// GetModuleFileNameA names the file in the ANSI code page.
size_t LastSeparator(const std::string& path) { return LastSeparatorOf(path, CP_ACP); }

// The module file name up to its last backslash, which goes too. A name
// without one (Windows gives none such) holds no directory: handing the file
// name back as one would make the results relative to the current directory.
template <typename Char>
std::basic_string<Char> ExecutableDirectory() {
  Char name[MAX_PATH] = {};
  std::basic_string<Char> path(name, ReadModuleFileName(name));
  size_t separator = LastSeparator(path);
  if (separator == std::basic_string<Char>::npos) return {};
  path.erase(separator);
  return path;
}

}  // namespace

size_t LastSeparatorOf(const std::string& path, UINT code_page) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    // A lead byte and the byte after it are one character.
    if (IsDBCSLeadByteEx(code_page, static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\') {
      last = i;
    }
  }
  return last;
}

std::wstring GetExecutableDirectory() { return ExecutableDirectory<wchar_t>(); }

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool CanUseNode() {
  std::wstring current_directory = GetExecutableDirectory();
  // Without a directory the paths below would name the current drive's root.
  if (current_directory.empty()) return false;
  std::wstring node_lib_path = current_directory + L"/node.dll";
  std::wstring uv_lib_path = current_directory + L"/uv.dll";
  return FileExists(node_lib_path) && FileExists(uv_lib_path);
}

std::string GetApplicationDirectoryPath() { return ExecutableDirectory<char>(); }

std::wstring GetApplicationDirectoryPathW() {
  std::wstring wide;
  {
    std::string narrow = GetApplicationDirectoryPath();
    // No character takes more wide units than it takes bytes.
    std::vector<wchar_t> buffer(narrow.size() + 1);
    int count =
        MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.c_str(), -1, buffer.data(), static_cast<int>(buffer.size()));
    if (count > 0) wide.assign(buffer.data(), static_cast<size_t>(count - 1));
  }
  return wide;
}

std::wstring UnderCurrentDirectory(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  if (ReadModuleFileName(path) == 0 || name == nullptr) return {};
  PathRemoveFileSpecW(path);
  std::wstring joined(path);
  // A directory-less name would make the result relative to the current
  // drive's root.
  if (joined.empty()) return {};
  // A drive root keeps its backslash; the name then follows it directly.
  if (joined.back() != L'\\') joined += L'\\';
  // Counting stops once the name could not fit, however long it is.
  size_t name_length = wcsnlen(name, MAX_PATH);
  if (joined.size() + name_length >= MAX_PATH) return {};
  joined.append(name, name_length);
  return joined;
}

}  // namespace kiv
