// kernel32: loading the system DLLs the model provides (module.h), finding
// their exports, and the module handle of the executable.
#include "model/module.h"

#include <string>
#include <vector>

#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

// Module handles, like image bases, in a range of their own: the executable
// first, then one fixed handle per provided DLL, so that loading it again
// gives the same handle.
constexpr uintptr_t kExecutableModule = 0x00500000;
constexpr uintptr_t kModuleStride = 0x00010000;

struct Provided {
  ModuleSpec module;
  int references = 0;
};

std::vector<Provided>& Modules() {
  static auto* modules = new std::vector<Provided>;
  return *modules;
}

std::vector<std::wstring>& LoadedNames() {
  static auto* names = new std::vector<std::wstring>;
  return *names;
}

bool reset_hook = AddResetHook([] {
  for (Provided& each : Modules()) each.references = 0;
  LoadedNames().clear();
});

bool IsLoaded(const Provided& provided) { return provided.module.always_loaded || provided.references > 0; }

HMODULE HandleOf(size_t index) { return reinterpret_cast<HMODULE>(kExecutableModule + (index + 1) * kModuleStride); }

Provided* FindByHandle(HMODULE module) {
  uintptr_t value = FromHandle(module);
  if (value <= kExecutableModule || (value - kExecutableModule) % kModuleStride != 0) return nullptr;
  size_t index = (value - kExecutableModule) / kModuleStride - 1;
  if (index >= Modules().size() || !IsLoaded(Modules()[index])) return nullptr;
  return &Modules()[index];
}

// The file part of a module name, lower-cased; without an extension ".dll"
// is understood, as LoadLibraryW understands it (a trailing dot means none).
std::wstring FileNameOf(LPCWSTR name) {
  std::wstring text(name);
  size_t slash = text.find_last_of(L"\\/");
  if (slash != std::wstring::npos) text = text.substr(slash + 1);
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  if (!text.empty() && text.back() == L'.') {
    text.pop_back();
  } else if (text.find(L'.') == std::wstring::npos) {
    text += L".dll";
  }
  return text;
}

// The index of the provided module of that name, or -1.
int FindByName(LPCWSTR name) {
  std::wstring file = FileNameOf(name);
  for (size_t i = 0; i < Modules().size(); ++i) {
    if (file == Modules()[i].module.file_name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool AddModule(const ModuleSpec& module) {
  Modules().push_back({module, 0});
  return true;
}

namespace control {

std::vector<std::wstring> LoadLibraryNames() {
  Lock lock(GetState().mutex);
  return LoadedNames();
}

}  // namespace control

}  // namespace win32model

extern "C" {

// LoadLibraryW: a provided DLL that is present now, counted once per call.
HMODULE WINAPI LoadLibraryW(LPCWSTR name) {
  Lock lock(GetState().mutex);
  if (name == nullptr || *name == 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LoadedNames().push_back(name);
  int index = FindByName(name);
  if (index < 0 || !Modules()[index].module.present()) {
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Modules()[index].references++;
  return HandleOf(static_cast<size_t>(index));
}

// GetSystemDirectoryW: where the provided DLLs live, as Wine names it. Returns
// the length without the terminator, or the size needed when it does not fit.
UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  static const wchar_t kDirectory[] = L"C:\\windows\\system32";
  const UINT length = sizeof kDirectory / sizeof kDirectory[0] - 1;
  if (buffer == nullptr || size <= length) return length + 1;
  for (UINT i = 0; i <= length; ++i) buffer[i] = kDirectory[i];
  return length;
}

// GetModuleHandleW: the executable for null, else a DLL loaded now, without
// counting a reference.
HMODULE WINAPI GetModuleHandleW(LPCWSTR name) {
  Lock lock(GetState().mutex);
  if (name == nullptr) return reinterpret_cast<HMODULE>(kExecutableModule);
  int index = FindByName(name);
  if (index < 0 || !IsLoaded(Modules()[index])) {
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return HandleOf(static_cast<size_t>(index));
}

// GetProcAddress: exports by name; the executable exports nothing here, and
// ordinals are not provided.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  Lock lock(GetState().mutex);
  Provided* provided = FindByHandle(module);
  if (provided == nullptr && module != nullptr && FromHandle(module) != kExecutableModule) {
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  FARPROC found = nullptr;
  if (provided != nullptr && name != nullptr && FromHandle(name) >= 0x10000) found = provided->module.find(name);
  if (found == nullptr) SetError(ERROR_PROC_NOT_FOUND);
  return found;
}

// FreeLibrary: drops one reference; the last one unloads the DLL.
BOOL WINAPI FreeLibrary(HMODULE module) {
  Lock lock(GetState().mutex);
  Provided* provided = FindByHandle(module);
  if (provided == nullptr) {
    SetError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (provided->references > 0) provided->references--;
  return TRUE;
}

}  // extern "C"
