// Fixtures for the contract tests: they use only real Win32 calls, so the same
// sources run on the Win32 model and under Wine.
#ifndef KIV_TESTS_CONTRACT_SUPPORT_H_
#define KIV_TESTS_CONTRACT_SUPPORT_H_

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kiv_test {

// One message as a test window procedure received it.
struct Received {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A window class whose procedure records every message it receives and
// answers through `answer` when that is set (else DefWindowProcW). The class
// name is unique per instance unless one is given, so tests never collide
// with each other's windows. Windows made through Create are destroyed, and
// the class unregistered, when the fixture goes.
class RecordingClass {
 public:
  using Answer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

  explicit RecordingClass(std::wstring name = L"");
  ~RecordingClass();
  RecordingClass(const RecordingClass&) = delete;
  RecordingClass& operator=(const RecordingClass&) = delete;

  const std::wstring& name() const { return name_; }
  HWND Create(DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, DWORD ex_style = 0,
              RECT rect = {100, 100, 500, 400});

  // Messages received so far, optionally only those in [first, last].
  std::vector<Received> Messages(UINT first = 0, UINT last = 0xFFFFFFFF) const;
  void Clear() { received_.clear(); }

  Answer answer;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::wstring name_;
  std::vector<HWND> windows_;
  std::vector<Received> received_;
};

// Runs every message waiting in the calling thread's queue.
void PumpMessages();

// Whether text is ASCII alone, as some expectations need the program's path to be.
inline bool IsAscii(const std::wstring& text) {
  for (wchar_t c : text) {
    if (static_cast<unsigned long>(c) >= 0x80) return false;  // negative where wchar_t is signed
  }
  return true;
}

// Starts this test executable again as `--child=<role> <arguments>` and
// returns its exit code (or -1 when it could not be started).
int RunChild(const std::string& role, const std::wstring& arguments = L"");

// A child role: what the executable does when started with --child=<name>.
using ChildRole = int (*)(int argc, wchar_t** argv);
std::map<std::string, ChildRole>& ChildRoles();
struct ChildRoleRegistration {
  ChildRoleRegistration(const char* name, ChildRole role) { ChildRoles()[name] = role; }
};
#define KIV_CHILD_ROLE(name)                                                                         \
  static int ChildRole_##name([[maybe_unused]] int argc, [[maybe_unused]] wchar_t** argv);           \
  static ::kiv_test::ChildRoleRegistration child_role_registration_##name(#name, &ChildRole_##name); \
  static int ChildRole_##name([[maybe_unused]] int argc, [[maybe_unused]] wchar_t** argv)

}  // namespace kiv_test

#endif  // KIV_TESTS_CONTRACT_SUPPORT_H_
