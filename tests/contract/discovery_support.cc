#include "discovery_support.h"

#include <cstdlib>
#include <cwchar>
#include <type_traits>

#include "support.h"

namespace kiv_test {

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length < MAX_PATH ? length : 0);
}

std::wstring ProgramFolder() {
  std::wstring path = ProgramPath();
  return path.substr(0, path.rfind(L'\\'));
}

ScratchFolder::ScratchFolder(const std::wstring& name) {
  static int serial = 0;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = name;
  if (folder.empty()) {
    folder = L"kiv-discovery-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
  }
  path_ = std::wstring(temp) + folder;
  ok_ = CreateDirectoryW(path_.c_str(), nullptr) != FALSE;
}

ScratchFolder::~ScratchFolder() {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->empty() && it->back() == L'\\') {
      RemoveDirectoryW(it->substr(0, it->size() - 1).c_str());
    } else {
      DeleteFileW(it->c_str());
    }
  }
  if (ok_) RemoveDirectoryW(path_.c_str());
}

std::wstring ScratchFolder::AddFolder(const std::wstring& name) {
  std::wstring path = path_ + L"\\" + name;
  if (CreateDirectoryW(path.c_str(), nullptr)) entries_.push_back(path + L"\\");
  return path;
}

std::wstring ScratchFolder::AddFile(const std::wstring& name, const std::wstring& source) {
  std::wstring path = path_ + L"\\" + name;
  // Without a source any file will do; this program is one at hand.
  if (CopyFileW((source.empty() ? ProgramPath() : source).c_str(), path.c_str(), FALSE)) {
    entries_.push_back(path);
  }
  return path;
}

void ScratchFolder::Remove(const std::wstring& name) {
  std::wstring path = path_ + L"\\" + name;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (*it == path && DeleteFileW(path.c_str())) {
      entries_.erase(it);
      return;
    }
    if (*it == path + L"\\" && RemoveDirectoryW(path.c_str())) {
      entries_.erase(it);
      return;
    }
  }
}

bool StartProgram(const std::wstring& executable, const std::string& role, const std::wstring& arguments,
                  const wchar_t* current_directory, PROCESS_INFORMATION* process) {
  std::wstring command = L"\"" + executable + L"\" --child=" + std::wstring(role.begin(), role.end());
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  *process = {};
  return CreateProcessW(executable.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, current_directory,
                        &startup, process) != FALSE;
}

int RunProgram(const std::wstring& executable, const std::string& role, const std::wstring& arguments,
               const wchar_t* current_directory) {
  PROCESS_INFORMATION process;
  if (!StartProgram(executable, role, arguments, current_directory, &process)) return -1;
  constexpr DWORD kSlice = 10;
  constexpr DWORD kLimit = 30000;
  DWORD waited = 0;
  while (WaitForSingleObject(process.hProcess, kSlice) == WAIT_TIMEOUT) {
    PumpMessages();
    waited += kSlice;
    if (waited >= kLimit) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      return -2;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

namespace {

template <typename Char>
std::wstring HexOf(const std::basic_string<Char>& text, int digits) {
  std::wstring out;
  for (Char c : text) {
    wchar_t part[8];
    swprintf(part, 8, L"%0*X", digits, static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(c)));
    out += part;
  }
  return out;
}

template <typename Char>
std::basic_string<Char> FromHex(const wchar_t* hex, size_t digits) {
  std::basic_string<Char> out;
  for (size_t length = hex != nullptr ? std::wcslen(hex) : 0, i = 0; i + digits <= length; i += digits) {
    out += static_cast<Char>(std::wcstoul(std::wstring(hex + i, digits).c_str(), nullptr, 16));
  }
  return out;
}

}  // namespace

std::wstring Hex(const std::wstring& text) { return HexOf(text, 4); }
std::wstring Hex(const std::string& text) { return HexOf(text, 2); }
std::wstring WideFromHex(const wchar_t* hex) { return FromHex<wchar_t>(hex, 4); }
std::string NarrowFromHex(const wchar_t* hex) { return FromHex<char>(hex, 2); }

}  // namespace kiv_test
