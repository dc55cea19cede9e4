// The system DLLs the model provides behind LoadLibraryW and GetProcAddress
// (module.cc). A concern that implements one registers it from a static
// initialiser, as dwm.cc does for dwmapi.dll and ntdll.cc for ntdll.dll.
#ifndef WIN32MODEL_MODEL_MODULE_H_
#define WIN32MODEL_MODEL_MODULE_H_

#include <windows.h>

namespace win32model {

struct ModuleSpec {
  const wchar_t* file_name;           // lower case, with its extension: L"dwmapi.dll"
  bool (*present)();                  // whether LoadLibraryW finds it now; called under the lock
  FARPROC (*find)(const char* name);  // an export by name, or null
  // Mapped into every process from its start, as ntdll.dll is: found by
  // GetModuleHandleW without being loaded, and never unloaded.
  bool always_loaded = false;
};

bool AddModule(const ModuleSpec& module);

}  // namespace win32model

#endif  // WIN32MODEL_MODEL_MODULE_H_
