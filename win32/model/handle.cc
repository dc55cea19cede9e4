// kernel32: the process's table of kernel handles and CloseHandle.
#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

std::map<uintptr_t, std::unique_ptr<KernelObject>>& Handles() {
  // Never destroyed: a handle may still be closed during static teardown.
  static auto* handles = new std::map<uintptr_t, std::unique_ptr<KernelObject>>;
  return *handles;
}

// Kernel handles are multiples of four, as on Windows, and never confused
// with window, menu or icon handles, whose ranges start far higher.
uintptr_t next_handle = 0x1004;

}  // namespace

HANDLE AddKernelObject(std::unique_ptr<KernelObject> object) {
  uintptr_t handle = next_handle;
  next_handle += 4;
  Handles()[handle] = std::move(object);
  return reinterpret_cast<HANDLE>(handle);
}

KernelObject* FindKernelObject(HANDLE handle) {
  auto it = Handles().find(FromHandle(handle));
  return it == Handles().end() ? nullptr : it->second.get();
}

namespace control {

size_t OpenKernelHandleCount() {
  Lock lock(GetState().mutex);
  return Handles().size();
}

}  // namespace control
}  // namespace win32model

extern "C" {

// CloseHandle: ERROR_INVALID_HANDLE for a handle that is not open, so a
// second close fails.
BOOL WINAPI CloseHandle(HANDLE handle) {
  Lock lock(GetState().mutex);
  if (Handles().erase(FromHandle(handle)) == 0) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
