// The internal pieces behind CanUseNode.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../contract/support.h"
#include "discovery/app_directory.h"
#include "include/kiv.h"

namespace {

std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
}

TEST(DiscoveryUnit, FileExistsCountsFoldersAsWellAsFiles) {
  const std::wstring folder = TempFolder(L"kiv-file-exists-");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring file = folder + L"\\node.dll";
  ASSERT_TRUE(CopyFileW(program, file.c_str(), FALSE));
  EXPECT_TRUE(kiv::FileExists(folder));
  EXPECT_TRUE(kiv::FileExists(file));
  EXPECT_TRUE(kiv::FileExists(folder + L"/node.dll"));
  EXPECT_FALSE(kiv::FileExists(folder + L"/uv.dll"));
  EXPECT_FALSE(kiv::FileExists(folder + L"/none/node.dll"));
  EXPECT_FALSE(kiv::FileExists(L""));
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
  EXPECT_FALSE(kiv::FileExists(folder));
}

TEST(DiscoveryUnit, WideAndNarrowDirectoriesAgreeOnAnAsciiPath) {
  const std::wstring directory = kiv::GetExecutableDirectory();
  ASSERT_FALSE(directory.empty());
  if (!kiv_test::IsAscii(directory)) GTEST_SKIP() << "the program's folder is not ASCII";
  EXPECT_NE(directory.back(), L'\\');
  EXPECT_EQ(kiv::GetApplicationDirectoryPathW(), directory);
  EXPECT_EQ(kiv::GetApplicationDirectoryPath(), std::string(directory.begin(), directory.end()));
  EXPECT_EQ(kiv::UnderCurrentDirectory(L"settings.ini"), directory + L"\\settings.ini");
  EXPECT_TRUE(kiv::FileExists(directory));
}

TEST(DiscoveryUnit, TheNarrowDirectoryEndsAtTheLastBackslashCharacter) {
  const size_t kNone = std::string::npos;
  const struct {
    const char* name;
    UINT code_page;
    std::string path;
    size_t separator;
  } kCases[] = {
      // ソフト.exe: ソ is 83 5C.
      {"932, a trail byte 5C in the file name", 932, "C:\\App\\\x83\x5C\x83\x74\x83\x67.exe", 6},
      // 表示\host.exe: 表 is 95 5C.
      {"932, a trail byte 5C in the folder", 932, "C:\\\x95\x5C\x8E\xA6\\host.exe", 7},
      {"932, a lead byte of the upper range", 932, "C:\\\xE0\x5C\\a", 5},
      {"932, a lone lead byte at the end", 932, "C:\\App\\\x83", 6},
      {"936, a trail byte 5C", 936, "C:\\App\\\xFE\x5C", 6},
      {"949, a trail byte 5C", 949, "C:\\App\\\x81\x5C.exe", 6},
      {"950, a trail byte 5C", 950, "C:\\App\\\xA5\x5C.exe", 6},
      // In 1252 and UTF-8 every 5C is a backslash.
      {"1252", 1252, "C:\\App\\\x83\x5C", 8},
      {"UTF-8", CP_UTF8, "C:\\\xE3\x82\xBD\\a", 6},
      {"no backslash", 932, "host.exe", kNone},
      {"empty", 932, "", kNone},
  };
  for (const auto& each : kCases) {
    EXPECT_EQ(kiv::LastSeparatorOf(each.path, each.code_page), each.separator) << each.name;
  }
}

}  // namespace
