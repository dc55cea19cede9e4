// Helpers for the discovery contract tests: scratch folders, a copy of this
// test program started elsewhere, and text that survives a command line.
#ifndef KIV_TESTS_CONTRACT_DISCOVERY_SUPPORT_H_
#define KIV_TESTS_CONTRACT_DISCOVERY_SUPPORT_H_

#include <windows.h>

#include <string>
#include <vector>

namespace kiv_test {

// This test program's file name and its folder (without a trailing
// backslash).
std::wstring ProgramPath();
std::wstring ProgramFolder();

// A folder of the temporary directory that holds only what the test puts
// in it, removed again, contents first, when the fixture goes.
class ScratchFolder {
 public:
  // name: the folder's name, unique per process and call unless given.
  explicit ScratchFolder(const std::wstring& name = L"");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  bool ok() const { return ok_; }
  // The full path of an entry, made as a subfolder or as a copy of a file
  // (an empty file when source is empty: this program's copy stands in).
  std::wstring AddFolder(const std::wstring& name);
  std::wstring AddFile(const std::wstring& name, const std::wstring& source = L"");
  void Remove(const std::wstring& name);

 private:
  std::wstring path_;
  bool ok_ = false;
  std::vector<std::wstring> entries_;  // in the order made; folders flagged by a trailing backslash
};

// Starts executable (a copy of this test program) as the child role, with
// arguments, in current_directory (null: this process's). The caller closes
// both handles of process.
bool StartProgram(const std::wstring& executable, const std::string& role, const std::wstring& arguments,
                  const wchar_t* current_directory, PROCESS_INFORMATION* process);

// Starts executable as StartProgram does and returns its exit code, or -1
// when it could not start and -2 when it had not ended after 30 s. While it
// runs, this thread answers the messages sent to its windows, so the child
// can talk to them.
int RunProgram(const std::wstring& executable, const std::string& role, const std::wstring& arguments = L"",
               const wchar_t* current_directory = nullptr);

// Text as hexadecimal digits (four per UTF-16 unit, two per byte), for
// command lines that carry any character through.
std::wstring Hex(const std::wstring& text);
std::wstring Hex(const std::string& text);
std::wstring WideFromHex(const wchar_t* hex);
std::string NarrowFromHex(const wchar_t* hex);

}  // namespace kiv_test

#endif  // KIV_TESTS_CONTRACT_DISCOVERY_SUPPORT_H_
