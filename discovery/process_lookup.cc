// The main process: the process that started the calling one, as the system
// recorded it when it created this process. ntdll's process query answers it
// in one call whatever the number of processes running; the Toolhelp walk,
// whose cost grows with every process, is kept for a system where that query
// is missing or fails.
#include <windows.h>
#include <tlhelp32.h>

#include "include/kiv.h"

namespace kiv {
namespace {

// PROCESS_BASIC_INFORMATION in the layout Windows documents, spelled here
// because SDKs disagree on its fields' names (one calls the parent Reserved3).
struct ProcessBasicInformation {
  LONG exit_status;
  void* peb_base_address;
  ULONG_PTR affinity_mask;
  LONG base_priority;
  ULONG_PTR unique_process_id;
  ULONG_PTR inherited_from_unique_process_id;
};

constexpr ULONG kProcessBasicInformation = 0;

using QueryInformationProcess = LONG(WINAPI*)(HANDLE process, ULONG information_class, void* information, ULONG length,
                                              ULONG* return_length);

// ntdll is mapped into every process, so it is looked up rather than loaded,
// once, on first use; kiv.dll's imports stay those of kernel32 and user32.
QueryInformationProcess BoundQuery() {
  static const QueryInformationProcess query = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return QueryInformationProcess{};
    // Through a plain function pointer type, which may stand for any other.
    return reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
  }();
  return query;
}

// The parent the system recorded for this process, or false when the query
// is missing or fails.
bool QueryParent(DWORD* parent) {
  QueryInformationProcess query = BoundQuery();
  if (query == nullptr) return false;
  ProcessBasicInformation basic = {};
  ULONG written = 0;
  if (query(GetCurrentProcess(), kProcessBasicInformation, &basic, sizeof basic, &written) < 0) return false;
  *parent = static_cast<DWORD>(basic.inherited_from_unique_process_id);
  return true;
}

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

// The parent in this process's entry of a Toolhelp snapshot; 0 when no
// snapshot can be taken or it does not list this process.
DWORD SnapshotParent() {
  const DWORD self = GetCurrentProcessId();
  ScopedSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
  }
  return 0;
}

}  // namespace

// The recorded parent, whether or not it still runs; asked anew on every call.
int GetMainProcessID() {
  DWORD parent = 0;
  if (!QueryParent(&parent)) parent = SnapshotParent();
  return static_cast<int>(parent);
}

}  // namespace kiv
