// kernel32: kernel handles (processes), starting processes and waiting for
// them.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "model/internal.h"

extern char** environ;

using namespace win32model;

namespace win32model {

std::string LinuxPathOf(const std::wstring& path);  // file.cc

namespace {

// Kernel objects behind handles. Only what the project opens exists.
struct KernelObject {
  enum Kind { kProcess } kind = kProcess;
  pid_t pid = 0;
  bool exited = false;
  int exit_code = 0;
};

std::map<uintptr_t, std::unique_ptr<KernelObject>>& Handles() {
  static auto* handles = new std::map<uintptr_t, std::unique_ptr<KernelObject>>;
  return *handles;
}

uintptr_t next_handle = 0x1004;

KernelObject* FindObject(HANDLE handle) {
  auto it = Handles().find(FromHandle(handle));
  return it == Handles().end() ? nullptr : it->second.get();
}

// Splits a command line as the Microsoft C runtime does for argv.
std::vector<std::string> SplitCommandLine(const std::wstring& line) {
  std::vector<std::string> out;
  std::wstring current;
  bool quoted = false;
  bool any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    wchar_t c = line[i];
    if (c == L'\\') {
      size_t slashes = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == L'"') {
        current.append(slashes / 2, L'\\');
        if (slashes % 2) {
          current += L'"';
        } else {
          quoted = !quoted;
        }
        any = true;
      } else {
        current.append(slashes, L'\\');
        --i;
      }
      any = true;
      continue;
    }
    if (c == L'"') {
      quoted = !quoted;
      any = true;
    } else if ((c == L' ' || c == L'\t') && !quoted) {
      if (any) out.push_back(WideToUtf8(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(WideToUtf8(current));
  return out;
}

void Reap(KernelObject& object, bool wait) {
  if (object.exited) return;
  int status = 0;
  pid_t done = waitpid(object.pid, &status, wait ? 0 : WNOHANG);
  if (done == object.pid) {
    object.exited = true;
    object.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

}  // namespace
}  // namespace win32model

extern "C" {

BOOL WINAPI CloseHandle(HANDLE handle) {
  Lock lock(GetState().mutex);
  if (Handles().erase(FromHandle(handle)) == 0) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// CreateProcessW: the executable is the application name (a Windows or Linux
// path) or the command line's first word; the command line becomes argv.
BOOL WINAPI CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR current_directory,
                           LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
  std::vector<std::string> arguments = SplitCommandLine(command_line != nullptr ? command_line : L"");
  std::string executable =
      application != nullptr ? LinuxPathOf(application) : (arguments.empty() ? "" : LinuxPathOf(Utf8ToWide(arguments[0])));
  if (executable.empty()) {
    SetError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (arguments.empty()) arguments.push_back(executable);
  std::vector<char*> argv;
  for (auto& each : arguments) argv.push_back(&each[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string directory;
  if (current_directory != nullptr) {
    directory = LinuxPathOf(current_directory);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  }
  pid_t pid = 0;
  int error = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    SetError(error == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  Lock lock(GetState().mutex);
  auto object = std::make_unique<KernelObject>();
  object->pid = pid;
  uintptr_t handle = next_handle;
  next_handle += 4;
  Handles()[handle] = std::move(object);
  if (information != nullptr) {
    information->hProcess = reinterpret_cast<HANDLE>(handle);
    information->hThread = nullptr;
    information->dwProcessId = static_cast<DWORD>(pid);
    information->dwThreadId = static_cast<DWORD>(pid);
  }
  return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  for (DWORD waited = 0;; waited += 5) {
    {
      Lock lock(GetState().mutex);
      KernelObject* object = FindObject(handle);
      if (object == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
      }
      Reap(*object, false);
      if (object->exited) return WAIT_OBJECT_0;
    }
    if (milliseconds != INFINITE && waited >= milliseconds) return WAIT_TIMEOUT;
    usleep(5000);
  }
}

BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD code) {
  Lock lock(GetState().mutex);
  KernelObject* object = FindObject(handle);
  if (object == nullptr || code == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Reap(*object, false);
  *code = object->exited ? static_cast<DWORD>(object->exit_code) : STILL_ACTIVE;
  return TRUE;
}

BOOL WINAPI TerminateProcess(HANDLE handle, UINT) {
  Lock lock(GetState().mutex);
  KernelObject* object = FindObject(handle);
  if (object == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->exited) kill(object->pid, SIGKILL);
  return TRUE;
}

void WINAPI ExitProcess(UINT code) { _exit(static_cast<int>(code)); }

}  // extern "C"
