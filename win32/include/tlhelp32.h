// The Win32 model: the process snapshot of <tlhelp32.h>.
#ifndef WIN32MODEL_TLHELP32_H_
#define WIN32MODEL_TLHELP32_H_

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TH32CS_SNAPPROCESS 0x00000002

typedef struct tagPROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *LPPROCESSENTRY32W;

WIN32MODEL_API HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD process_id);
WIN32MODEL_API BOOL WINAPI Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
WIN32MODEL_API BOOL WINAPI Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);

#ifdef __cplusplus
}
#endif

#endif  // WIN32MODEL_TLHELP32_H_
