// The module file name and the file-system calls the application directory
// and the Node test rest on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "discovery_support.h"
#include "support.h"

namespace {

using kiv_test::ProgramPath;
using kiv_test::ScratchFolder;

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// Sets the current directory for the fixture's life, then puts it back.
class CurrentDirectoryScope {
 public:
  CurrentDirectoryScope() { GetCurrentDirectoryW(MAX_PATH, previous_); }
  ~CurrentDirectoryScope() { SetCurrentDirectoryW(previous_); }

 private:
  wchar_t previous_[MAX_PATH] = {};
};

TEST(DiscoveryFileContract, ModuleFileNameIsTheExecutablesFullPath) {
  std::wstring path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[1], L':');
  EXPECT_EQ(path[2], L'\\');
  EXPECT_FALSE(Attributes(path) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(Attributes(path), INVALID_FILE_ATTRIBUTES);
}

TEST(DiscoveryFileContract, ModuleFileNameThatDoesNotFitFillsTheBufferAndSaysSo) {
  const std::wstring path = ProgramPath();
  const DWORD length = static_cast<DWORD>(path.size());
  std::wstring buffer(length + 8, L'#');
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameW(nullptr, &buffer[0], length + 1), length);
  EXPECT_EQ(buffer.substr(0, length + 1), path + L'\0');
  // One character short: the buffer is filled, whether or not terminated
  // (Wine and Windows XP do not terminate it, later Windows does).
  buffer.assign(length + 8, L'#');
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameW(nullptr, &buffer[0], length), length);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer.substr(0, length - 1), path.substr(0, length - 1));
  EXPECT_EQ(buffer[length], L'#');
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameW(nullptr, &buffer[0], 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::string narrow(length + 8, '#');
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(nullptr, &narrow[0], 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(narrow[5], '#');
}

TEST(DiscoveryFileContract, NarrowModuleFileNameOfAnAsciiPathIsTheSameText) {
  std::wstring path = ProgramPath();
  if (!kiv_test::IsAscii(path)) GTEST_SKIP() << "the program's path is not ASCII";
  char narrow[MAX_PATH] = {};
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, MAX_PATH), path.size());
  EXPECT_EQ(std::string(narrow), std::string(path.begin(), path.end()));
}

TEST(DiscoveryFileContract, AttributesOfFoldersFilesAndMissingPaths) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  std::wstring file = folder.AddFile(L"node.dll");
  std::wstring directory = folder.AddFolder(L"uv.dll");
  EXPECT_EQ(Attributes(directory), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(Attributes(directory + L"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(Attributes(file), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // Either separator.
  EXPECT_EQ(Attributes(folder.path() + L"/node.dll"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  struct Missing {
    std::wstring path;
    DWORD error;
  };
  const Missing missing[] = {
      {folder.path() + L"\\none.dll", ERROR_FILE_NOT_FOUND},
      {folder.path() + L"\\none\\node.dll", ERROR_PATH_NOT_FOUND},
      {file + L"\\x", ERROR_PATH_NOT_FOUND},
      {L"", ERROR_PATH_NOT_FOUND},
  };
  for (const Missing& each : missing) {
    SetLastError(0);
    EXPECT_EQ(Attributes(each.path), INVALID_FILE_ATTRIBUTES) << "[" << each.path.size() << "]";
    EXPECT_EQ(GetLastError(), each.error) << "[" << each.path.size() << "]";
  }
}

TEST(DiscoveryFileContract, FileNamesAreFoundWithoutRegardToCase) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.AddFile(L"node.dll");
  folder.AddFolder(L"Libs");
  folder.AddFile(L"Libs\\uv.dll");
  std::wstring upper = folder.path();
  for (wchar_t& c : upper) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  EXPECT_EQ(Attributes(folder.path() + L"\\NODE.DLL"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(Attributes(upper + L"\\Node.Dll"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(Attributes(upper + L"\\LIBS\\UV.DLL"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(Attributes(folder.path() + L"\\libs\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  SetLastError(0);
  EXPECT_EQ(Attributes(upper + L"\\LIBS\\NONE.DLL"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(Attributes(upper + L"\\NONE\\UV.DLL"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(DiscoveryFileContract, FoldersAndCopiesAreMadeAndRemovedAsWindowsDoes) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::wstring sub = folder.path() + L"\\sub";
  const std::wstring copy = sub + L"\\copy.exe";
  ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW((sub + L"\\a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), copy.c_str(), TRUE));
  EXPECT_FALSE(CopyFileW(ProgramPath().c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileW(ProgramPath().c_str(), copy.c_str(), FALSE));
  EXPECT_FALSE(CopyFileW((sub + L"\\none").c_str(), copy.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW(ProgramPath().c_str(), sub.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryW(copy.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFileW(sub.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW(copy.c_str()));
  EXPECT_FALSE(DeleteFileW(copy.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));
  EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(DiscoveryFileContract, CurrentDirectoryIsSetAndReadBack) {
  ScratchFolder folder;
  CurrentDirectoryScope restore;  // goes first, so the folder is not current when removed
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(SetCurrentDirectoryW((folder.path() + L"\\").c_str()));
  wchar_t current[MAX_PATH] = {};
  DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(std::wstring(current), folder.path());  // without the trailing backslash
  EXPECT_EQ(length, folder.path().size());
  EXPECT_EQ(GetCurrentDirectoryW(2, current), length + 1);  // the size it needs
  // A relative path is taken from the current directory.
  std::wstring file = folder.AddFile(L"relative.txt");
  EXPECT_EQ(GetFileAttributesW(L"relative.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(SetCurrentDirectoryW((folder.path() + L"\\none").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(SetCurrentDirectoryW(file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST(DiscoveryFileContract, TempPathIsAFolderWithATrailingBackslash) {
  wchar_t temp[MAX_PATH] = {};
  DWORD length = GetTempPathW(MAX_PATH, temp);
  ASSERT_GT(length, 3u);
  EXPECT_EQ(temp[length - 1], L'\\');
  EXPECT_EQ(Attributes(temp) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetTempPathW(2, temp), length + 1);
}

}  // namespace
