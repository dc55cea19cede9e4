// kernel32: starting processes and waiting for them, and the id of the
// process that created this one.
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/internal.h"

extern char** environ;

using namespace win32model;

namespace win32model {
namespace {

// CreateProcessW hands its child "<creator pid>:<creator start time>" under
// this name, so the child knows its creator even when the creator has ended
// before the child's copy of the model starts.
constexpr char kCreatorVariable[] = "WIN32MODEL_CREATOR";

// A started child, shared by its process and thread handles; reaped once.
struct Child {
  pid_t pid = 0;
  bool exited = false;
  int exit_code = 0;
};

struct ChildHandle : KernelObject {
  std::shared_ptr<Child> child;
};

Child* FindChild(HANDLE handle) {
  auto* object = dynamic_cast<ChildHandle*>(FindKernelObject(handle));
  return object == nullptr ? nullptr : object->child.get();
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

void Reap(Child& child) {
  if (child.exited) return;
  int status = 0;
  if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
    child.exited = true;
    child.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

// The environment for a child: this process's, with the creator record.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> out;
  const size_t name_length = std::strlen(kCreatorVariable);
  for (char** each = environ; *each != nullptr; ++each) {
    if (std::strncmp(*each, kCreatorVariable, name_length) == 0 && (*each)[name_length] == '=') continue;
    out.emplace_back(*each);
  }
  ProcessStat self;
  ReadProcessStat(static_cast<DWORD>(getpid()), &self);
  out.push_back(std::string(kCreatorVariable) + "=" + std::to_string(getpid()) + ":" + std::to_string(self.start_time));
  return out;
}

// Windows records a process's creator when it is created and never updates
// it, while Linux hands an orphan to a reaper. The parent at load time is the
// creator unless CreateProcessW left a record naming another: that one counts
// when the present parent is older than it, i.e. a reaper that adopted this
// process after its creator had ended (an intermediate program the creator
// started is younger, and keeps its place).
DWORD RecordCreator() {
  DWORD parent = static_cast<DWORD>(getppid());
  if (const char* record = std::getenv(kCreatorVariable)) {
    unsigned long creator = 0;
    unsigned long long creator_start = 0;
    if (std::sscanf(record, "%lu:%llu", &creator, &creator_start) == 2 && creator != parent) {
      ProcessStat adopter;
      if (ReadProcessStat(parent, &adopter) && adopter.start_time < creator_start) {
        parent = static_cast<DWORD>(creator);
      }
    }
    unsetenv(kCreatorVariable);  // for this process only, not its descendants
  }
  return parent;
}

DWORD creator_process_id = 0;
thread_local DWORD forking_process_id = 0;

// fork() keeps the model's memory, so the child learns its creator from the
// forking thread, which cannot have ended at that point.
void BeforeFork() { forking_process_id = static_cast<DWORD>(getpid()); }
void InForkedChild() { creator_process_id = forking_process_id; }

const bool creator_recorded = [] {
  creator_process_id = RecordCreator();
  pthread_atfork(&BeforeFork, nullptr, &InForkedChild);
  return true;
}();

}  // namespace

DWORD CreatorProcessId() { return creator_process_id; }

bool ReadProcessStat(DWORD process_id, ProcessStat* stat) {
  std::ifstream file("/proc/" + std::to_string(process_id) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  // "pid (name) state ppid ...": the name may hold spaces and parentheses, so
  // the fields start after the last ')'.
  size_t open = line.find('(');
  size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  std::istringstream fields(line.substr(close + 1));
  std::vector<std::string> field;
  for (std::string each; fields >> each;) field.push_back(each);
  // field[0] is the state (the third field of the line), so field[k] is k + 3.
  constexpr size_t kParent = 4 - 3, kThreads = 20 - 3, kStartTime = 22 - 3;
  if (field.size() <= kStartTime) return false;
  stat->process_id = process_id;
  stat->parent_id = static_cast<DWORD>(std::stoul(field[kParent]));
  stat->threads = static_cast<DWORD>(std::stoul(field[kThreads]));
  stat->start_time = std::stoull(field[kStartTime]);
  stat->name = line.substr(open + 1, close - open - 1);
  return true;
}

}  // namespace win32model

extern "C" {

// CreateProcessW: the executable is the application name (a Windows or Linux
// path) or the command line's first word; the command line becomes argv. The
// process and thread handles both wait for the process.
BOOL WINAPI CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                           DWORD, LPVOID, LPCWSTR current_directory, LPSTARTUPINFOW,
                           LPPROCESS_INFORMATION information) {
  std::vector<std::string> arguments = SplitCommandLine(command_line != nullptr ? command_line : L"");
  std::string executable = application != nullptr ? LinuxPathOf(application)
                           : arguments.empty()    ? ""
                                                  : LinuxPathOf(Utf8ToWide(arguments[0]));
  if (executable.empty()) {
    SetError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (arguments.empty()) arguments.push_back(executable);
  std::vector<char*> argv;
  for (auto& each : arguments) argv.push_back(&each[0]);
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp;
  for (auto& each : environment) envp.push_back(&each[0]);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string directory;
  if (current_directory != nullptr) {
    directory = LinuxPathOf(current_directory);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  }
  pid_t pid = 0;
  int error = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    SetError(error == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  Lock lock(GetState().mutex);
  auto child = std::make_shared<Child>();
  child->pid = pid;
  auto process = std::make_unique<ChildHandle>();
  process->child = child;
  auto thread = std::make_unique<ChildHandle>();
  thread->child = child;
  HANDLE process_handle = AddKernelObject(std::move(process));
  HANDLE thread_handle = AddKernelObject(std::move(thread));
  if (information != nullptr) {
    information->hProcess = process_handle;
    information->hThread = thread_handle;
    information->dwProcessId = static_cast<DWORD>(pid);
    information->dwThreadId = static_cast<DWORD>(pid);
  }
  return TRUE;
}

// WaitForSingleObject: a process (or its thread) is signalled once it ended.
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  for (DWORD waited = 0;; waited += 5) {
    {
      Lock lock(GetState().mutex);
      Child* child = FindChild(handle);
      if (child == nullptr) {
        SetError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
      }
      Reap(*child);
      if (child->exited) return WAIT_OBJECT_0;
    }
    if (milliseconds != INFINITE && waited >= milliseconds) return WAIT_TIMEOUT;
    usleep(5000);
  }
}

BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD code) {
  Lock lock(GetState().mutex);
  Child* child = FindChild(handle);
  if (child == nullptr || code == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Reap(*child);
  *code = child->exited ? static_cast<DWORD>(child->exit_code) : STILL_ACTIVE;
  return TRUE;
}

BOOL WINAPI TerminateProcess(HANDLE handle, UINT) {
  Lock lock(GetState().mutex);
  Child* child = FindChild(handle);
  if (child == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!child->exited) kill(child->pid, SIGKILL);
  return TRUE;
}

void WINAPI ExitProcess(UINT code) { _exit(static_cast<int>(code)); }

}  // extern "C"
