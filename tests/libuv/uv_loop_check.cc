// Loads the libuv that the project delivers from beside this program, as the
// host's Node.js runtime would find it, and runs a loop with one timer on it.
// Prints "uv X.Y.Z: the loop ran" and exits 0 when the timer fired.
#include <uv.h>

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace {

struct Library {
  void* Find(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(module, name));
#else
    return dlsym(module, name);
#endif
  }
#if defined(_WIN32)
  HMODULE module = nullptr;
#else
  void* module = nullptr;
#endif
};

// The library file beside this program: uv.dll found by the loader's search,
// which starts in the program's own folder; libuv.so.1 by its full path.
bool Load(Library* library, std::string* name) {
#if defined(_WIN32)
  *name = "uv.dll";
  library->module = LoadLibraryW(L"uv.dll");
  if (library->module == nullptr) return false;
  wchar_t path[MAX_PATH] = {};
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(library->module, path, MAX_PATH);
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring library_dir(path), program_dir(own);
  library_dir.resize(library_dir.find_last_of(L"\\/") + 1);
  program_dir.resize(program_dir.find_last_of(L"\\/") + 1);
  if (library_dir != program_dir) {
    std::fprintf(stderr, "uv.dll was loaded from elsewhere than beside the program\n");
    return false;
  }
  return true;
#else
  char self[PATH_MAX] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return false;
  std::string dir(self, static_cast<size_t>(length));
  *name = dir.substr(0, dir.find_last_of('/') + 1) + "libuv.so.1";
  library->module = dlopen(name->c_str(), RTLD_NOW | RTLD_LOCAL);
  return library->module != nullptr;
#endif
}

int fired = 0;

}  // namespace

int main() {
  Library uv;
  std::string name;
  if (!Load(&uv, &name)) {
    std::fprintf(stderr, "cannot load %s\n", name.c_str());
    return 1;
  }
  auto version = reinterpret_cast<const char* (*)()>(uv.Find("uv_version_string"));
  auto default_loop = reinterpret_cast<uv_loop_t* (*)()>(uv.Find("uv_default_loop"));
  auto timer_init = reinterpret_cast<int (*)(uv_loop_t*, uv_timer_t*)>(uv.Find("uv_timer_init"));
  auto timer_start = reinterpret_cast<int (*)(uv_timer_t*, uv_timer_cb, uint64_t, uint64_t)>(uv.Find("uv_timer_start"));
  auto run = reinterpret_cast<int (*)(uv_loop_t*, uv_run_mode)>(uv.Find("uv_run"));
  if (!version || !default_loop || !timer_init || !timer_start || !run) {
    std::fprintf(stderr, "%s lacks the loop functions\n", name.c_str());
    return 1;
  }
  uv_loop_t* loop = default_loop();
  uv_timer_t timer;
  if (loop == nullptr || timer_init(loop, &timer) != 0 ||
      timer_start(
          &timer, [](uv_timer_t*) { ++fired; }, 5, 0) != 0) {
    std::fprintf(stderr, "the timer could not be started\n");
    return 1;
  }
  // The loop runs until it has nothing left: the one-shot timer has fired.
  int left = run(loop, UV_RUN_DEFAULT);
  if (fired != 1 || left != 0) {
    std::fprintf(stderr, "the loop ended with %d active handles and %d timer calls\n", left, fired);
    return 1;
  }
  std::printf("uv %s: the loop ran\n", version());
  return 0;
}
