#include "support.h"

#include <cstdio>
#include <iterator>

namespace kiv_test {
namespace {

std::map<HWND, RecordingClass*>& Owners() {
  static std::map<HWND, RecordingClass*> owners;
  return owners;
}

RecordingClass* creating = nullptr;  // the fixture whose window is being created

}  // namespace

RecordingClass::RecordingClass(std::wstring name) : name_(std::move(name)) {
  static int serial = 0;
  if (name_.empty()) {
    wchar_t buffer[64];
    swprintf(buffer, 64, L"KivTestClass%lu_%d", static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
    name_ = buffer;
  }
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &RecordingClass::Procedure;
  window_class.lpszClassName = name_.c_str();
  RegisterClassExW(&window_class);
}

RecordingClass::~RecordingClass() {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (IsWindow(*it)) DestroyWindow(*it);
  }
  // Every window that was taken for one of ours forgets us, also one the
  // test made itself and left: it must not call back into a fixture gone.
  for (auto it = Owners().begin(); it != Owners().end();) {
    it = it->second == this ? Owners().erase(it) : std::next(it);
  }
  UnregisterClassW(name_.c_str(), nullptr);
}

HWND RecordingClass::Create(DWORD style, HWND parent, DWORD ex_style, RECT rect) {
  creating = this;
  HWND window = CreateWindowExW(ex_style, name_.c_str(), L"kiv test", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
  creating = nullptr;
  if (window != nullptr) {
    windows_.push_back(window);
    Owners()[window] = this;
  }
  return window;
}

std::vector<Received> RecordingClass::Messages(UINT first, UINT last) const {
  std::vector<Received> out;
  for (const Received& each : received_) {
    if (each.message >= first && each.message <= last) out.push_back(each);
  }
  return out;
}

LRESULT CALLBACK RecordingClass::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  RecordingClass* owner = nullptr;
  auto it = Owners().find(window);
  if (it != Owners().end()) {
    owner = it->second;
  } else if (creating != nullptr) {
    owner = creating;
    Owners()[window] = creating;
  }
  if (owner != nullptr) {
    owner->received_.push_back({window, message, wparam, lparam});
    LRESULT result = 0;
    if (owner->answer && owner->answer(window, message, wparam, lparam, &result)) return result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::map<std::string, ChildRole>& ChildRoles() {
  static std::map<std::string, ChildRole> roles;
  return roles;
}

int RunChild(const std::string& role, const std::wstring& arguments) {
  wchar_t executable[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, executable, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(executable) + L"\" --child=" + std::wstring(role.begin(), role.end());
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(executable, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace kiv_test
