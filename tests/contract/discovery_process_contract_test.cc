// The main process id and the process snapshot it is read from.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "discovery_support.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::Hex;
using kiv_test::ProgramPath;
using kiv_test::RunChild;
using kiv_test::ScratchFolder;
using kiv_test::StartProgram;
using kiv_test::WideFromHex;

// The entries of one snapshot, or nothing when it could not be taken.
std::optional<std::vector<PROCESSENTRY32W>> Snapshot() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<PROCESSENTRY32W> entries;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    entries.push_back(entry);
  }
  CloseHandle(snapshot);
  return entries;
}

const PROCESSENTRY32W* Find(const std::vector<PROCESSENTRY32W>& entries, DWORD pid) {
  for (const PROCESSENTRY32W& each : entries) {
    if (each.th32ProcessID == pid) return &each;
  }
  return nullptr;
}

bool Listed(DWORD pid) {
  auto entries = Snapshot();
  return entries && Find(*entries, pid) != nullptr;
}

DWORD ArgumentPid(const wchar_t* text) { return static_cast<DWORD>(std::wcstoul(text, nullptr, 10)); }

// The parent in this process's snapshot entry, or nothing when it is not listed.
std::optional<DWORD> SnapshotParent() {
  auto entries = Snapshot();
  if (!entries) return std::nullopt;
  const PROCESSENTRY32W* self = Find(*entries, GetCurrentProcessId());
  if (self == nullptr) return std::nullopt;
  return self->th32ParentProcessID;
}

// ntdll's process query, as a program finds it: looked up, never loaded.
std::optional<PROCESS_BASIC_INFORMATION> QueryThisProcess() {
  using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, ULONG*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return std::nullopt;
  auto query =
      reinterpret_cast<Query>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
  if (query == nullptr) return std::nullopt;
  PROCESS_BASIC_INFORMATION basic = {};
  ULONG written = 0;
  if (!NT_SUCCESS(query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, &written)) ||
      written != sizeof basic) {
    return std::nullopt;
  }
  return basic;
}

// The parent as the query, the snapshot and GetMainProcessID each tell it.
struct Parents {
  std::optional<DWORD> queried;
  std::optional<DWORD> listed;
  DWORD main_process = 0;
};
Parents AskForTheParent() {
  Parents parents;
  if (auto basic = QueryThisProcess()) parents.queried = static_cast<DWORD>(basic->InheritedFromUniqueProcessId);
  parents.listed = SnapshotParent();
  parents.main_process = static_cast<DWORD>(kiv::GetMainProcessID());
  return parents;
}

// ---------------------------------------------------------------------------
// Child roles.

// argv[0]: the expected main process id. 0 when GetMainProcessID gives it.
KIV_CHILD_ROLE(discovery_main_process) {
  if (argc < 1) return 2;
  return static_cast<DWORD>(kiv::GetMainProcessID()) == ArgumentPid(argv[0]) ? 0 : 1;
}

// Stays until it is ended (at most 30 s).
KIV_CHILD_ROLE(discovery_wait) {
  Sleep(30000);
  return 0;
}

// argv[0]: a folder (hex). Starts discovery_orphan with its own id and ends
// at once, without waiting for it.
KIV_CHILD_ROLE(discovery_middle) {
  if (argc < 1) return 2;
  PROCESS_INFORMATION process;
  if (!StartProgram(ProgramPath(), "discovery_orphan",
                    std::wstring(argv[0]) + L" " + std::to_wstring(GetCurrentProcessId()), nullptr, &process)) {
    return 3;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

// argv: a folder (hex) and the id of the process that started this one.
// Waits until that process has left the process list, then makes the folder
// "same" when GetMainProcessID, ntdll's process query and the snapshot all
// still give its id, else "different".
KIV_CHILD_ROLE(discovery_orphan) {
  if (argc < 2) return 2;
  std::wstring folder = WideFromHex(argv[0]);
  DWORD parent = ArgumentPid(argv[1]);
  for (int i = 0; i < 1000 && Listed(parent); ++i) Sleep(10);
  const Parents parents = AskForTheParent();
  bool same =
      !Listed(parent) && parents.main_process == parent && parents.queried == parent && parents.listed == parent;
  CreateDirectoryW((folder + (same ? L"\\same" : L"\\different")).c_str(), nullptr);
  return 0;
}

// ---------------------------------------------------------------------------
// Tests.

TEST(DiscoveryProcessContract, TheSnapshotListsThisProcessUnderItsExecutablesName) {
  auto entries = Snapshot();
  ASSERT_TRUE(entries.has_value());
  const PROCESSENTRY32W* self = Find(*entries, GetCurrentProcessId());
  ASSERT_NE(self, nullptr);
  std::wstring program = ProgramPath();
  EXPECT_EQ(std::wstring(self->szExeFile), program.substr(program.rfind(L'\\') + 1));
  EXPECT_EQ(self->dwSize, sizeof(PROCESSENTRY32W));
  EXPECT_EQ(static_cast<DWORD>(kiv::GetMainProcessID()), self->th32ParentProcessID);
}

// The query GetMainProcessID asks first and the snapshot it falls back to
// name the same parent, and the query describes this process.
TEST(DiscoveryProcessContract, TheProcessQueryAndTheSnapshotAgreeOnTheParent) {
  const Parents parents = AskForTheParent();
  ASSERT_TRUE(parents.queried.has_value());
  ASSERT_TRUE(parents.listed.has_value());
  EXPECT_EQ(*parents.queried, *parents.listed);
  EXPECT_EQ(parents.main_process, *parents.queried);
  auto basic = QueryThisProcess();
  ASSERT_TRUE(basic.has_value());
  EXPECT_EQ(basic->UniqueProcessId, static_cast<ULONG_PTR>(GetCurrentProcessId()));
  EXPECT_EQ(basic->ExitStatus, static_cast<NTSTATUS>(STILL_ACTIVE));
}

TEST(DiscoveryProcessContract, SnapshotCallsCheckTheirHandleAndRecordSize) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry - 1;
  EXPECT_FALSE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(Process32FirstW(snapshot, &entry));
  DWORD first = entry.th32ProcessID;
  while (Process32NextW(snapshot, &entry)) {
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // First starts the walk over.
  ASSERT_TRUE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(entry.th32ProcessID, first);
  EXPECT_TRUE(CloseHandle(snapshot));
  EXPECT_FALSE(CloseHandle(snapshot));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(DiscoveryProcessContract, ASnapshotKeepsTheProcessesOfItsMoment) {
  auto before = Snapshot();
  ASSERT_TRUE(before.has_value());
  PROCESS_INFORMATION process;
  ASSERT_TRUE(StartProgram(ProgramPath(), "discovery_wait", L"", nullptr, &process));
  HANDLE held = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  auto during = Snapshot();
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(Find(*before, process.dwProcessId), nullptr);
  const PROCESSENTRY32W* child = Find(*during, process.dwProcessId);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->th32ParentProcessID, GetCurrentProcessId());
  // The snapshot taken while the child ran still lists it after its end.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  bool listed = false;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(held, &entry); more; more = Process32NextW(held, &entry)) {
    listed = listed || entry.th32ProcessID == process.dwProcessId;
  }
  CloseHandle(held);
  EXPECT_TRUE(listed);
}

TEST(DiscoveryProcessContract, AChildFindsThisProcessAsItsMainProcess) {
  EXPECT_EQ(RunChild("discovery_main_process", std::to_wstring(GetCurrentProcessId())), 0);
  EXPECT_EQ(RunChild("discovery_main_process", std::to_wstring(GetCurrentProcessId() + 4)), 1);
}

TEST(DiscoveryProcessContract, TheMainProcessStaysTheRecordedParentAfterItHasEnded) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  ASSERT_EQ(RunChild("discovery_middle", Hex(folder.path())), 0);
  std::wstring same = folder.path() + L"\\same";
  std::wstring different = folder.path() + L"\\different";
  for (int i = 0; i < 2000 && GetFileAttributesW(same.c_str()) == INVALID_FILE_ATTRIBUTES &&
                  GetFileAttributesW(different.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++i) {
    Sleep(10);
  }
  bool reported_same = GetFileAttributesW(same.c_str()) != INVALID_FILE_ATTRIBUTES;
  bool reported_different = GetFileAttributesW(different.c_str()) != INVALID_FILE_ATTRIBUTES;
  RemoveDirectoryW(same.c_str());
  RemoveDirectoryW(different.c_str());
  EXPECT_TRUE(reported_same);
  EXPECT_FALSE(reported_different);
}

}  // namespace
