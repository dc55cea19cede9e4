// The model's controls for Linux-only tests (control.h).
#include "model/control.h"

#include "model/internal.h"

namespace win32model {

namespace {
std::vector<void (*)()>& Hooks() {
  static auto* hooks = new std::vector<void (*)()>;
  return *hooks;
}
}  // namespace

bool AddResetHook(void (*hook)()) {
  Hooks().push_back(hook);
  return true;
}

namespace control {

void Reset() {
  std::vector<HWND> windows;
  {
    Lock lock(GetState().mutex);
    for (auto& entry : GetState().windows) {
      HWND parent = entry.second->parent;
      if (parent == nullptr || parent == GetState().message_parent) windows.push_back(entry.second->handle);
    }
  }
  for (HWND window : windows) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  Lock lock(GetState().mutex);
  State& state = GetState();
  state.windows.clear();  // windows of threads that are gone
  state.top_level.clear();
  state.message_parent = nullptr;
  state.classes.clear();
  state.menus.clear();
  for (auto& entry : state.queues) {
    entry.second->posted.clear();
    entry.second->quit_posted = false;
    entry.second->active = nullptr;
    entry.second->focus = nullptr;
  }
  state.monitors.clear();
  state.foreground = nullptr;
  state.creating_process_id = 0;
  for (auto hook : Hooks()) hook();
}

void SetCreatingProcessId(DWORD process_id) {
  Lock lock(GetState().mutex);
  GetState().creating_process_id = process_id;
}

}  // namespace control
}  // namespace win32model
