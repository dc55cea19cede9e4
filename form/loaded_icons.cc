#include "form/loaded_icons.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "form/protocol.h"

namespace kiv {
namespace {

// Class names are at most 256 characters.
constexpr int kMaxClassName = 257;

// An icon taken over, with the places it was given: the form, and the form's
// class when the form belongs to this process (SetClassLongPtrW changes
// only the classes of the calling process).
struct LoadedIcon {
  HICON icon;
  HWND form;
  HINSTANCE class_instance;
  std::wstring class_name;  // empty when the class is another process's
};

std::mutex& IconsLock() {
  static std::mutex lock;
  return lock;
}

std::vector<LoadedIcon>& Icons() {
  static std::vector<LoadedIcon> icons;
  return icons;
}

LoadedIcon Describe(HICON icon, HWND form) {
  LoadedIcon loaded{icon, form, nullptr, {}};
  DWORD process = 0;
  GetWindowThreadProcessId(form, &process);
  wchar_t name[kMaxClassName] = {};
  if (process == GetCurrentProcessId() && GetClassNameW(form, name, kMaxClassName) > 0) {
    loaded.class_instance = reinterpret_cast<HINSTANCE>(GetClassLongPtrW(form, GCLP_HMODULE));
    loaded.class_name = name;
  }
  return loaded;
}

bool ClassIconsHold(HWND window, HICON icon) {
  return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)) == icon ||
         reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)) == icon;
}

bool WindowIconsHold(HWND window, HICON icon) {
  return reinterpret_cast<HICON>(SendFormMessage(window, WM_GETICON, ICON_BIG)) == icon ||
         reinterpret_cast<HICON>(SendFormMessage(window, WM_GETICON, ICON_SMALL)) == icon;
}

// Whether a window may still show loaded.icon. Only `current`, the form
// SetFormIcon is talking to anyway, is asked for its own icons.
bool InUse(const LoadedIcon& loaded, HWND current) {
  if (loaded.form == current) {
    return WindowIconsHold(current, loaded.icon) || ClassIconsHold(current, loaded.icon);
  }
  if (IsWindow(loaded.form)) return true;
  if (loaded.class_name.empty()) return false;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  if (!GetClassInfoExW(loaded.class_instance, loaded.class_name.c_str(), &window_class)) return false;
  return window_class.hIcon == loaded.icon || window_class.hIconSm == loaded.icon;
}

}  // namespace

void AdoptFormIcon(HICON icon, HWND form) {
  LoadedIcon adopted = Describe(icon, form);
  std::vector<LoadedIcon> earlier;
  {
    std::lock_guard<std::mutex> hold(IconsLock());
    earlier = Icons();
    Icons().push_back(std::move(adopted));
  }
  // Judged without the lock: asking the form sends to its thread, which may
  // be inside this function itself.
  std::vector<HICON> unused;
  for (const LoadedIcon& loaded : earlier) {
    if (!InUse(loaded, form)) unused.push_back(loaded.icon);
  }
  if (unused.empty()) return;
  std::vector<HICON> released;
  {
    std::lock_guard<std::mutex> hold(IconsLock());
    std::vector<LoadedIcon>& icons = Icons();
    for (HICON each : unused) {
      auto found =
          std::find_if(icons.begin(), icons.end(), [each](const LoadedIcon& loaded) { return loaded.icon == each; });
      // Another thread may have judged and released it meanwhile.
      if (found == icons.end()) continue;
      icons.erase(found);
      released.push_back(each);
    }
  }
  for (HICON each : released) DestroyIcon(each);
}

}  // namespace kiv
