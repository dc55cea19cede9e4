// user32: menus and the per-window system menu copies.
#include "model/internal.h"

namespace win32model {

void DestroySystemMenu(HWND window) {
  State& state = GetState();
  for (auto it = state.menus.begin(); it != state.menus.end(); ++it) {
    if (it->second->system_owner == window) {
      state.menus.erase(it);
      return;
    }
  }
}

}  // namespace win32model
