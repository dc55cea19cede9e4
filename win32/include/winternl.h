// The Win32 model: the process query types of <winternl.h>. The function
// lives in the model's ntdll module, reached only through
// GetModuleHandleW(L"ntdll.dll") and GetProcAddress, as the library binds it.
#ifndef WIN32MODEL_WINTERNL_H_
#define WIN32MODEL_WINTERNL_H_

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NTAPI

typedef LONG NTSTATUS;
#ifndef NT_SUCCESS
#define NT_SUCCESS(status) ((NTSTATUS)(status) >= 0)
#endif

typedef enum _PROCESSINFOCLASS {
  ProcessBasicInformation = 0,
} PROCESSINFOCLASS;

// The layout Windows documents; SDKs differ only in the fields' names.
typedef struct _PROCESS_BASIC_INFORMATION {
  NTSTATUS ExitStatus;
  PVOID PebBaseAddress;
  ULONG_PTR AffinityMask;
  LONG BasePriority;
  ULONG_PTR UniqueProcessId;
  ULONG_PTR InheritedFromUniqueProcessId;
} PROCESS_BASIC_INFORMATION, *PPROCESS_BASIC_INFORMATION;

#ifdef __cplusplus
}
#endif

#endif  // WIN32MODEL_WINTERNL_H_
