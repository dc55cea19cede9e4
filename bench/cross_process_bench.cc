// The round trip of kiv::GetSize to a host window owned by someone else,
// against a raw SendMessageW and decoding between the same two, measured side
// by side in one run. Windows tier (under Wine): this program creates the
// host window and starts a copy of itself that sends to it, as a page's child
// process sends to the main process. Linux tier: the model has no second
// process, so another thread of this one sends (the model's cross-thread
// SendMessageW).
//
//   cross_process_bench [benchmark flags] [--kiv_check]
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "get_size.h"

namespace {

constexpr char kSender[] = "--sender";

int RunSender(HWND form, int argc, char** argv, const char* text) {
  // A round trip to another thread or process takes microseconds: short turns.
  kiv_bench::Figure figure = kiv_bench::RegisterGetSize(form, text, 15, 4);
  return kiv_bench::RunFigures(argc, argv, {figure});
}

HWND CreateForm() {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = kiv_bench::AnswerGetSize;
  window_class.lpszClassName = L"KivBenchHost";
  RegisterClassExW(&window_class);
  return CreateWindowExW(0, L"KivBenchHost", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
}

#if defined(_WIN32)
// Starts the sender with this program's arguments and answers its messages
// until it ends; its exit code is the run's.
int RunHost(HWND form, int argc, char** argv) {
  wchar_t executable[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, executable, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(executable) + L"\" --sender " + std::to_wstring(reinterpret_cast<ULONG_PTR>(form));
  for (int i = 1; i < argc; ++i) {
    command += L" ";
    command.append(argv[i], argv[i] + std::strlen(argv[i]));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(executable, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "could not start the sender (error %lu)\n", GetLastError());
    return 2;
  }
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DWORD code = 2;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
#else
// The sender on a thread of its own; this one answers until it is told to
// stop.
int RunHost(HWND form, int argc, char** argv) {
  const DWORD host_thread = GetCurrentThreadId();
  int result = 0;
  std::thread sender([&] {
    result = RunSender(form, argc, argv, "kiv::GetSize / SendMessageW and decoding, to another thread's window");
    PostThreadMessageW(host_thread, WM_QUIT, 0, 0);
  });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  sender.join();
  return result;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], kSender) == 0) {
    HWND form = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 10)));
    std::vector<char*> rest = {argv[0]};
    rest.insert(rest.end(), argv + 3, argv + argc);
    return RunSender(form, static_cast<int>(rest.size()), rest.data(),
                     "kiv::GetSize / SendMessageW and decoding, to another process's window");
  }
  HWND form = CreateForm();
  if (form == nullptr) {
    std::fprintf(stderr, "could not create the host window\n");
    return 2;
  }
  return RunHost(form, argc, argv);
}
