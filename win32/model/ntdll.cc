// ntdll: NtQueryInformationProcess's basic information about the calling
// process, reached only through GetModuleHandleW(L"ntdll.dll") and
// GetProcAddress (module.h), as on Windows, where ntdll is mapped into every
// process and nothing needs to load it.
#include <winternl.h>

#include <cstring>

#include "model/control.h"
#include "model/internal.h"
#include "model/module.h"

namespace win32model {
namespace {

constexpr NTSTATUS kSuccess = 0;
constexpr NTSTATUS kStillRunning = 0x103;  // STATUS_PENDING, which is STILL_ACTIVE
constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
constexpr NTSTATUS kAccessViolation = static_cast<NTSTATUS>(0xC0000005);
constexpr NTSTATUS kInvalidHandle = static_cast<NTSTATUS>(0xC0000008);
constexpr NTSTATUS kInvalidClientId = static_cast<NTSTATUS>(0xC000000B);

control::ProcessQuery query_state = control::ProcessQuery::kAnswers;

// NtQueryInformationProcess(ProcessBasicInformation) for the pseudo handle of
// the calling process: its id and the parent the process table records (the
// creator, alive or not). Other classes and other process handles are not
// modelled.
NTSTATUS NTAPI QueryInformationProcess(HANDLE process, PROCESSINFOCLASS information_class, PVOID information,
                                       ULONG length, ULONG* return_length) {
  if (information_class != ProcessBasicInformation) return kInvalidInfoClass;
  if (length != sizeof(PROCESS_BASIC_INFORMATION)) return kInfoLengthMismatch;
  if (process != GetCurrentProcess()) return kInvalidHandle;
  if (information == nullptr) return kAccessViolation;
  {
    Lock lock(GetState().mutex);
    if (query_state == control::ProcessQuery::kFails) return kInvalidClientId;
  }
  DWORD parent = 0;
  if (!RecordedParentOfThisProcess(&parent)) return kInvalidClientId;
  PROCESS_BASIC_INFORMATION basic = {};
  basic.ExitStatus = kStillRunning;
  basic.AffinityMask = 1;
  basic.BasePriority = 8;  // NORMAL_PRIORITY_CLASS's
  basic.UniqueProcessId = GetCurrentProcessId();
  basic.InheritedFromUniqueProcessId = parent;
  std::memcpy(information, &basic, sizeof basic);
  if (return_length != nullptr) *return_length = sizeof basic;
  return kSuccess;
}

bool Present() { return true; }

// Called under the lock.
FARPROC Find(const char* name) {
  if (std::strcmp(name, "NtQueryInformationProcess") == 0 && query_state != control::ProcessQuery::kMissing) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&QueryInformationProcess));
  }
  return nullptr;
}

bool registered = AddModule({L"ntdll.dll", &Present, &Find, true});

bool reset_hook = AddResetHook([] { query_state = control::ProcessQuery::kAnswers; });

}  // namespace

namespace control {

void SetProcessQuery(ProcessQuery query) {
  Lock lock(GetState().mutex);
  query_state = query;
}

}  // namespace control
}  // namespace win32model
