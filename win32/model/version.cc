// kernel32: the version of the system, as GetVersionExW reports it.
#include <cstring>

#include "model/control.h"
#include "model/internal.h"

using namespace win32model;

namespace win32model {
namespace {

// Windows 10 as Wine reports it to a program that declares Windows 10 support
// (see control.h).
constexpr DWORD kDefaultMajor = 10;
constexpr DWORD kDefaultMinor = 0;
constexpr DWORD kDefaultBuild = 18362;

DWORD major_version = kDefaultMajor;
DWORD minor_version = kDefaultMinor;
DWORD build_number = kDefaultBuild;

bool reset_hook = AddResetHook([] {
  major_version = kDefaultMajor;
  minor_version = kDefaultMinor;
  build_number = kDefaultBuild;
});

// OSVERSIONINFOEXW adds two service pack numbers, the suite mask, the product
// type and a reserved byte.
constexpr size_t kExtendedExtra = 3 * sizeof(WORD) + 2 * sizeof(BYTE);
constexpr BYTE kWorkstation = 1;  // VER_NT_WORKSTATION

}  // namespace

namespace control {

void SetVersion(DWORD major, DWORD minor, DWORD build) {
  Lock lock(GetState().mutex);
  major_version = major;
  minor_version = minor;
  build_number = build;
}

}  // namespace control
}  // namespace win32model

extern "C" {

// GetVersionExW: needs dwOSVersionInfoSize of OSVERSIONINFOW or
// OSVERSIONINFOEXW; any other size fails without an error code, as on Wine.
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  if (info == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD size = info->dwOSVersionInfoSize;
  bool extended = size == sizeof(OSVERSIONINFOW) + kExtendedExtra;
  if (size != sizeof(OSVERSIONINFOW) && !extended) return FALSE;
  Lock lock(GetState().mutex);
  info->dwMajorVersion = major_version;
  info->dwMinorVersion = minor_version;
  info->dwBuildNumber = build_number;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  if (extended) {
    auto* extra = reinterpret_cast<BYTE*>(info + 1);
    std::memset(extra, 0, kExtendedExtra);
    extra[kExtendedExtra - 2] = kWorkstation;
  }
  return TRUE;
}

}  // extern "C"
