// kernel32: the Toolhelp process snapshot, over the machine's real processes
// as /proc lists them.
#include <dirent.h>
#include <tlhelp32.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

// What control.h put in place of the machine's processes.
std::optional<std::vector<PROCESSENTRY32W>> process_list;
DWORD snapshot_error = ERROR_SUCCESS;

const bool process_list_reset = AddResetHook([] {
  process_list.reset();
  snapshot_error = ERROR_SUCCESS;
});

struct Snapshot : KernelObject {
  std::vector<PROCESSENTRY32W> entries;
  size_t next = 0;
};

// The base name of the process's executable, as Windows lists "host.exe";
// the kernel's short name when the executable cannot be read (another
// user's process).
std::wstring ExecutableName(const ProcessStat& stat) {
  std::string link = "/proc/" + std::to_string(stat.process_id) + "/exe";
  char target[PATH_MAX];
  ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return Utf8ToWide(stat.name);
  std::string path(target, static_cast<size_t>(length));
  return Utf8ToWide(path.substr(path.rfind('/') + 1));
}

PROCESSENTRY32W EntryOf(const ProcessStat& stat, std::wstring name) {
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  entry.th32ProcessID = stat.process_id;
  // The calling process's own creator is the one recorded at its start;
  // Linux may have handed it to a reaper since.
  entry.th32ParentProcessID = stat.process_id == GetCurrentProcessId() ? CreatorProcessId() : stat.parent_id;
  entry.cntThreads = stat.threads;
  entry.pcPriClassBase = 8;  // NORMAL_PRIORITY_CLASS's base priority
  name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
  name.copy(entry.szExeFile, name.size());
  return entry;
}

std::vector<PROCESSENTRY32W> ListProcesses() {
  std::vector<PROCESSENTRY32W> entries;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return entries;
  while (dirent* each = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(each->d_name[0]))) continue;
    ProcessStat stat;
    // A process that ended while the list was read is left out.
    if (ReadProcessStat(static_cast<DWORD>(std::strtoul(each->d_name, nullptr, 10)), &stat)) {
      entries.push_back(EntryOf(stat, ExecutableName(stat)));
    }
  }
  closedir(proc);
  return entries;
}

// Copies the next entry into the caller's record, which must be at least as
// large as PROCESSENTRY32W says it is.
BOOL NextEntry(HANDLE handle, LPPROCESSENTRY32W entry, bool first) {
  Lock lock(GetState().mutex);
  auto* snapshot = dynamic_cast<Snapshot*>(FindKernelObject(handle));
  if (snapshot == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32W)) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (first) snapshot->next = 0;
  if (snapshot->next >= snapshot->entries.size()) {
    SetError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  DWORD size = entry->dwSize;
  *entry = snapshot->entries[snapshot->next++];
  entry->dwSize = size;
  return TRUE;
}

}  // namespace

bool RecordedParentOfThisProcess(DWORD* parent) {
  const DWORD self = GetCurrentProcessId();
  Lock lock(GetState().mutex);
  if (!process_list) {
    *parent = CreatorProcessId();
    return true;
  }
  for (const PROCESSENTRY32W& entry : *process_list) {
    if (entry.th32ProcessID == self) {
      *parent = entry.th32ParentProcessID;
      return true;
    }
  }
  return false;
}

namespace control {

void SetProcessList(const std::vector<ProcessSpec>& processes) {
  std::vector<PROCESSENTRY32W> entries;
  for (const ProcessSpec& each : processes) {
    ProcessStat stat;
    stat.process_id = each.process_id;
    stat.parent_id = each.parent_id;
    stat.threads = 1;
    PROCESSENTRY32W entry = EntryOf(stat, each.exe_file);
    entry.th32ParentProcessID = each.parent_id;  // as given, for this process too
    entries.push_back(entry);
  }
  Lock lock(GetState().mutex);
  process_list = std::move(entries);
}

void FailProcessSnapshots(DWORD error) {
  Lock lock(GetState().mutex);
  snapshot_error = error;
}

}  // namespace control
}  // namespace win32model

extern "C" {

// CreateToolhelp32Snapshot: the processes as they are at this call; later
// starts and ends do not change the snapshot. Only processes are listed.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  auto snapshot = std::make_unique<Snapshot>();
  bool listed = false;
  {
    Lock lock(GetState().mutex);
    if (snapshot_error != ERROR_SUCCESS) {
      SetError(snapshot_error);
      return INVALID_HANDLE_VALUE;
    }
    if (process_list && (flags & TH32CS_SNAPPROCESS)) snapshot->entries = *process_list;
    listed = process_list.has_value();
  }
  // /proc is read without the lock, so that windows keep working meanwhile.
  if (!listed && (flags & TH32CS_SNAPPROCESS)) snapshot->entries = ListProcesses();
  Lock lock(GetState().mutex);
  return AddKernelObject(std::move(snapshot));
}

// Process32FirstW: the snapshot's first entry; ERROR_NO_MORE_FILES when empty.
BOOL WINAPI Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return NextEntry(snapshot, entry, true); }

// Process32NextW: the entry after the last one read; ERROR_NO_MORE_FILES at
// the end.
BOOL WINAPI Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return NextEntry(snapshot, entry, false); }

}  // extern "C"
