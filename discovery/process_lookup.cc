// The main process: the process that started the calling one, as the
// Toolhelp process snapshot records it.
#include <windows.h>
#include <tlhelp32.h>

#include "include/kiv.h"

namespace kiv {
namespace {

// Owns a process snapshot and closes it on every way out.
class ScopedSnapshot {
 public:
  explicit ScopedSnapshot(HANDLE handle) : handle_(handle) {}
  ~ScopedSnapshot() {
    if (valid()) CloseHandle(handle_);
  }
  ScopedSnapshot(const ScopedSnapshot&) = delete;
  ScopedSnapshot& operator=(const ScopedSnapshot&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

int GetMainProcessID() {
  const DWORD self = GetCurrentProcessId();
  ScopedSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    // The recorded parent, whether or not it still runs.
    if (entry.th32ProcessID == self) return static_cast<int>(entry.th32ParentProcessID);
  }
  return 0;
}

}  // namespace kiv
