// The application directory and Node availability, seen from a copy of this
// program in a folder of its own. The copy is started with its current
// directory in this program's folder, where the library lies (Windows finds
// kiv.dll there; the Linux build finds libkiv.so through the program's
// absolute rpath), so the results must follow the executable: not the
// library, not the current directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "discovery_support.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::Hex;
using kiv_test::IsAscii;
using kiv_test::NarrowFromHex;
using kiv_test::ProgramFolder;
using kiv_test::ProgramPath;
using kiv_test::RunProgram;
using kiv_test::ScratchFolder;
using kiv_test::WideFromHex;

// ---------------------------------------------------------------------------
// In the copy.

// Exit code 10 + CanUseNode(), so that a copy that fails to start or crashes
// is not read as an answer.
KIV_CHILD_ROLE(discovery_can_use_node) { return 10 + (kiv::CanUseNode() ? 1 : 0); }

// argv: the expected narrow directory, wide directory and "settings.ini"
// under it, and a folder to make current, all in hex. Checks the directory
// functions and CanUseNode (false: no Node beside the copy, while the other
// folder has both libraries) before and after the current directory changes.
// Returns one bit per mismatch and prints it.
KIV_CHILD_ROLE(discovery_directories) {
  if (argc < 4) return 0x100;
  const std::string narrow = NarrowFromHex(argv[0]);
  const std::wstring wide = WideFromHex(argv[1]);
  const std::wstring under = WideFromHex(argv[2]);
  const std::wstring elsewhere = WideFromHex(argv[3]);
  int failures = 0;
  auto check = [&failures](bool same, int bit, const char* what, const std::wstring& got_hex) {
    if (same) return;
    failures |= bit;
    std::fprintf(stderr, "%s gave %s (hex)\n", what, std::string(got_hex.begin(), got_hex.end()).c_str());
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && !SetCurrentDirectoryW(elsewhere.c_str())) return 0x200;
    int shift = pass * 4;
    std::string got_narrow = kiv::GetApplicationDirectoryPath();
    check(got_narrow == narrow, 1 << shift, "GetApplicationDirectoryPath", Hex(got_narrow));
    std::wstring got_wide = kiv::GetApplicationDirectoryPathW();
    check(got_wide == wide, 2 << shift, "GetApplicationDirectoryPathW", Hex(got_wide));
    std::wstring got_under = kiv::UnderCurrentDirectory(L"settings.ini");
    check(got_under == under, 4 << shift, "UnderCurrentDirectory", Hex(got_under));
    check(!kiv::CanUseNode(), 8 << shift, "CanUseNode", Hex(std::wstring(L"true")));
  }
  // Where the platform names the library's file, make sure it lay elsewhere.
  if (HMODULE library = GetModuleHandleW(L"kiv.dll")) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(library, path, MAX_PATH);
    std::wstring folder(path);
    folder = folder.substr(0, folder.rfind(L'\\'));
    check(folder != under.substr(0, under.rfind(L'\\')), 0x400, "the library's folder", Hex(folder));
  }
  return failures;
}

// ---------------------------------------------------------------------------
// In the test.

std::wstring CopyProgram(ScratchFolder& folder) { return folder.AddFile(L"host.exe", ProgramPath()); }

int RunCopy(const std::wstring& copy, const std::string& role, const std::wstring& arguments = L"") {
  return RunProgram(copy, role, arguments, ProgramFolder().c_str());
}

TEST(DiscoveryAppDirectoryContract, CanUseNodeNeedsBothLibrariesBesideTheExecutable) {
  enum Entry { kNone, kFile, kFolder };
  struct Case {
    const char* name;
    Entry node;
    Entry uv;
    bool expected;
    const wchar_t* node_name = L"node.dll";
    const wchar_t* uv_name = L"uv.dll";
  };
  const Case cases[] = {
      {"both files", kFile, kFile, true},
      {"node only", kFile, kNone, false},
      {"uv only", kNone, kFile, false},
      {"neither", kNone, kNone, false},
      {"a folder named node.dll", kFolder, kFile, true},
      {"a folder named uv.dll", kFile, kFolder, true},
      {"names in another case", kFile, kFile, true, L"NODE.DLL", L"Uv.Dll"},  // file names ignore case
  };
  for (const Case& each : cases) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::wstring copy = CopyProgram(folder);
    for (auto [entry, name] : {std::pair{each.node, each.node_name}, std::pair{each.uv, each.uv_name}}) {
      if (entry == kFile) folder.AddFile(name);
      if (entry == kFolder) folder.AddFolder(name);
    }
    EXPECT_EQ(RunCopy(copy, "discovery_can_use_node"), 10 + (each.expected ? 1 : 0)) << each.name;
  }
}

TEST(DiscoveryAppDirectoryContract, NodeLibrariesAreLookedForAgainOnEveryCall) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  std::wstring copy = CopyProgram(folder);
  EXPECT_EQ(RunCopy(copy, "discovery_can_use_node"), 10);
  folder.AddFile(L"node.dll");
  folder.AddFile(L"uv.dll");
  EXPECT_EQ(RunCopy(copy, "discovery_can_use_node"), 11);
  folder.Remove(L"uv.dll");
  EXPECT_EQ(RunCopy(copy, "discovery_can_use_node"), 10);
}

TEST(DiscoveryAppDirectoryContract, DirectoryFunctionsNameTheExecutablesFolder) {
  ScratchFolder folder;
  ScratchFolder elsewhere;
  ASSERT_TRUE(folder.ok() && elsewhere.ok());
  ASSERT_TRUE(IsAscii(folder.path())) << "the temporary folder's name must be ASCII here";
  elsewhere.AddFile(L"node.dll");
  elsewhere.AddFile(L"uv.dll");
  std::wstring copy = CopyProgram(folder);
  const std::wstring& directory = folder.path();  // no trailing backslash
  std::string narrow(directory.begin(), directory.end());
  std::wstring arguments =
      Hex(narrow) + L" " + Hex(directory) + L" " + Hex(directory + L"\\settings.ini") + L" " + Hex(elsewhere.path());
  EXPECT_EQ(RunCopy(copy, "discovery_directories", arguments), 0);
}

TEST(DiscoveryAppDirectoryContract, NarrowDirectoryKeepsTheAnsiCodePagesReplacements) {
  if (GetACP() != 1252) GTEST_SKIP() << "the expected replacements are those of code page 1252";
  // A (A with macron) has a best fit in 1252, the CJK character none, and e
  // with acute is in it.
  const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
  ScratchFolder folder(L"kiv-d\u0100\u4E2D\u00E9-" + suffix);
  ScratchFolder elsewhere;
  ASSERT_TRUE(folder.ok() && elsewhere.ok());
  std::wstring base = folder.path().substr(0, folder.path().rfind(L'\\'));
  ASSERT_TRUE(IsAscii(base)) << "the temporary directory's name must be ASCII here";
  std::wstring copy = CopyProgram(folder);
  std::string narrow =
      std::string(base.begin(), base.end()) + "\\kiv-dA?\xE9-" + std::string(suffix.begin(), suffix.end());
  std::wstring wide = base + L"\\kiv-dA?\u00E9-" + suffix;
  std::wstring arguments =
      Hex(narrow) + L" " + Hex(wide) + L" " + Hex(folder.path() + L"\\settings.ini") + L" " + Hex(elsewhere.path());
  EXPECT_EQ(RunCopy(copy, "discovery_directories", arguments), 0);
}

// In an ANSI code page of two-byte characters the byte 0x5C is also the second
// byte of many characters: ソ is 83 5C and 表 95 5C in code page 932. Wine
// takes its code page from the Unix locale a process starts under, so the
// test runs in a CTest entry of its own (tests/CMakeLists.txt) that starts
// this program under a Japanese locale with KIV_TEST_ANSI_CODE_PAGE=932;
// started otherwise it is skipped.
TEST(DiscoveryAppDirectoryContract, NarrowDirectoryEndsAtTheLastBackslashCharacterInCodePage932) {
  if (std::getenv("KIV_TEST_ANSI_CODE_PAGE") == nullptr) {
    GTEST_SKIP() << "runs in its own CTest entry, under a Japanese locale";
  }
  ASSERT_EQ(GetACP(), 932u) << "the Japanese locale did not take";
  const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
  ScratchFolder folder(L"kiv-\u8868\u793A-" + suffix);  // 表示
  ScratchFolder elsewhere;
  ASSERT_TRUE(folder.ok() && elsewhere.ok());
  std::wstring copy = folder.AddFile(L"\u30BD\u30D5\u30C8.exe", ProgramPath());  // ソフト.exe
  const std::wstring& directory = folder.path();
  char narrow[MAX_PATH] = {};
  ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, directory.c_str(), -1, narrow, MAX_PATH, nullptr, nullptr), 0);
  std::wstring arguments = Hex(std::string(narrow)) + L" " + Hex(directory) + L" " +
                           Hex(directory + L"\\settings.ini") + L" " + Hex(elsewhere.path());
  EXPECT_EQ(RunCopy(copy, "discovery_directories", arguments), 0);
}

}  // namespace
