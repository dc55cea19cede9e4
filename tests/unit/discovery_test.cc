// The internal pieces behind CanUseNode.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "discovery/app_directory.h"
#include "kiv.h"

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
  for (wchar_t c : directory) {
    if (static_cast<uint32_t>(c) >= 0x80) GTEST_SKIP() << "the program's folder is not ASCII";
  }
  EXPECT_NE(directory.back(), L'\\');
  EXPECT_EQ(kiv::GetApplicationDirectoryPathW(), directory);
  EXPECT_EQ(kiv::GetApplicationDirectoryPath(), std::string(directory.begin(), directory.end()));
  EXPECT_EQ(kiv::UnderCurrentDirectory(L"settings.ini"), directory + L"\\settings.ini");
  EXPECT_TRUE(kiv::FileExists(directory));
}

}  // namespace
