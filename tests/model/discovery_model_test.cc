// Discovery cases that need the model steered or Linux's own processes: the
// real parent, an ended parent, snapshot failures and the snapshot handle,
// windows on behalf of another process, and module file names that Windows
// would only give on an unusual machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "include/kiv.h"
#include "model/control.h"

namespace {

namespace control = win32model::control;

class DiscoveryLinuxTest : public testing::Test {
 protected:
  void SetUp() override { control::Reset(); }
  void TearDown() override {
    kiv::SetKivModule(false);
    control::Reset();
  }
};

// ---------------------------------------------------------------------------
// The main process.

TEST_F(DiscoveryLinuxTest, MainProcessIsTheRealParent) {
  EXPECT_EQ(kiv::GetMainProcessID(), static_cast<int>(getppid()));
}

TEST_F(DiscoveryLinuxTest, MainProcessOfAForkedGrandchildStaysItsParentAfterThatHasEnded) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t middle = fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    const pid_t parent = getpid();
    pid_t grandchild = fork();
    if (grandchild == 0) {
      // Wait until Linux has handed this process to a reaper.
      for (int i = 0; i < 500 && getppid() == parent; ++i) usleep(10000);
      int answer[2] = {static_cast<int>(parent), getppid() == parent ? -1 : kiv::GetMainProcessID()};
      ssize_t written = write(report[1], answer, sizeof answer);
      _exit(written == sizeof answer ? 0 : 1);
    }
    _exit(grandchild > 0 ? 0 : 1);
  }
  close(report[1]);
  int status = 0;
  waitpid(middle, &status, 0);
  int answer[2] = {0, 0};
  ssize_t got = read(report[0], answer, sizeof answer);
  close(report[0]);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof answer));
  EXPECT_EQ(answer[0], static_cast<int>(middle));
  EXPECT_EQ(answer[1], static_cast<int>(middle));
}

TEST_F(DiscoveryLinuxTest, MainProcessIsTheFirstRecordOfThisProcessInTheSnapshot) {
  const DWORD self = GetCurrentProcessId();
  struct Case {
    const char* name;
    std::vector<control::ProcessSpec> processes;
    int expected;
  };
  const Case cases[] = {
      {"listed", {{1, 0, L"init"}, {self, 4242, L"page.exe"}}, 4242},
      {"listed twice", {{self, 11, L"page.exe"}, {self, 22, L"page.exe"}}, 11},
      {"a parent that is not listed", {{self, 0x7FFFFFF0u, L"page.exe"}}, 0x7FFFFFF0},
      {"not listed", {{1, 0, L"init"}, {self + 1, 4242, L"other.exe"}}, 0},
      {"empty", {}, 0},
  };
  // ntdll's query answers from the same table; when it fails, the snapshot
  // walk must give the same answer.
  for (control::ProcessQuery query : {control::ProcessQuery::kAnswers, control::ProcessQuery::kFails}) {
    control::SetProcessQuery(query);
    const char* way = query == control::ProcessQuery::kAnswers ? "queried: " : "walked: ";
    for (const Case& each : cases) {
      control::SetProcessList(each.processes);
      size_t handles = control::OpenKernelHandleCount();
      EXPECT_EQ(kiv::GetMainProcessID(), each.expected) << way << each.name;
      EXPECT_EQ(control::OpenKernelHandleCount(), handles) << way << each.name << ": the snapshot must be closed";
    }
  }
}

TEST_F(DiscoveryLinuxTest, MainProcessTakesNoSnapshotWhileTheProcessQueryAnswers) {
  control::FailProcessSnapshots(ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(kiv::GetMainProcessID(), static_cast<int>(getppid()));
  control::SetProcessQuery(control::ProcessQuery::kFails);
  size_t handles = control::OpenKernelHandleCount();
  EXPECT_EQ(kiv::GetMainProcessID(), 0);
  EXPECT_EQ(control::OpenKernelHandleCount(), handles);
}

// In a process of its own, since the library binds ntdll's query once per
// process: there, ntdll lacks it from the start, and nothing loads a library.
TEST_F(DiscoveryLinuxTest, MainProcessWithoutTheProcessQueryIsTheSnapshotsRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        control::SetProcessQuery(control::ProcessQuery::kMissing);
        const bool real = kiv::GetMainProcessID() == static_cast<int>(getppid());
        control::SetProcessList({{GetCurrentProcessId(), 4242, L"page.exe"}});
        const bool listed = kiv::GetMainProcessID() == 4242;
        control::FailProcessSnapshots(ERROR_NOT_ENOUGH_MEMORY);
        const bool none = kiv::GetMainProcessID() == 0;
        std::exit(real && listed && none && control::LoadLibraryNames().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Windows of another process.

class DiscoveryWindowsTest : public DiscoveryLinuxTest {
 protected:
  void SetUp() override {
    DiscoveryLinuxTest::SetUp();
    for (const wchar_t* name : {L"KivFrame", L"CefBrowserWindow", kiv::GetMainWindowClassName(kOtherPid)}) {
      WNDCLASSEXW window_class = {};
      window_class.cbSize = sizeof window_class;
      window_class.lpfnWndProc = &DefWindowProcW;
      window_class.lpszClassName = name;
      RegisterClassExW(&window_class);
    }
  }

  HWND Create(const wchar_t* class_name, DWORD style, HWND parent = nullptr) {
    return CreateWindowExW(0, class_name, L"", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
  }

  // A top-level window that holds a browser window with a child, for pid.
  HWND CreateHostWindow(DWORD pid) {
    control::SetCreatingProcessId(pid);
    HWND top = Create(L"KivFrame", WS_OVERLAPPEDWINDOW);
    HWND browser = Create(L"CefBrowserWindow", WS_CHILD, top);
    Create(L"KivFrame", WS_CHILD, browser);
    control::SetCreatingProcessId(0);
    return top;
  }

  static constexpr DWORD kOtherPid = 0x4321;
};

TEST_F(DiscoveryWindowsTest, KivModuleSkipsTheWindowsOfOtherProcesses) {
  kiv::SetKivModule(true);
  HWND own = CreateHostWindow(0);
  HWND other = CreateHostWindow(kOtherPid);  // made last, so above the own one
  ASSERT_TRUE(own && other);
  EXPECT_EQ(kiv::GetMainWindowHandle(GetCurrentProcessId()), own);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), other);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid + 1), nullptr);
}

TEST_F(DiscoveryWindowsTest, AnIdWiderThan32BitsNamesNoProcess) {
  if (sizeof(unsigned long) <= sizeof(DWORD)) GTEST_SKIP() << "unsigned long is 32 bits here";
  const unsigned long wide = (1ul << 32) | kOtherPid;
  control::SetCreatingProcessId(kOtherPid);
  HWND main = Create(kiv::GetMainWindowClassName(kOtherPid), WS_OVERLAPPEDWINDOW);
  control::SetCreatingProcessId(0);
  HWND host = CreateHostWindow(kOtherPid);
  ASSERT_TRUE(main && host);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), main);
  EXPECT_EQ(kiv::GetMainWindowHandle(wide), nullptr);
  kiv::SetKivModule(true);
  EXPECT_EQ(kiv::GetMainWindowHandle(kOtherPid), host);
  EXPECT_EQ(kiv::GetMainWindowHandle(wide), nullptr);
}

// ---------------------------------------------------------------------------
// Module file names.

struct Directories {
  std::string narrow;
  std::wstring wide;
  std::wstring under;  // UnderCurrentDirectory(L"settings.ini")
};

Directories Read() {
  return {kiv::GetApplicationDirectoryPath(), kiv::GetApplicationDirectoryPathW(),
          kiv::UnderCurrentDirectory(L"settings.ini")};
}

TEST_F(DiscoveryLinuxTest, DirectoriesOfModuleFileNames) {
  struct Case {
    std::wstring module;
    std::string narrow;
    std::wstring wide;
    std::wstring under;
  };
  const Case cases[] = {
      {L"C:\\App\\host.exe", "C:\\App", L"C:\\App", L"C:\\App\\settings.ini"},
      // A drive root: no trailing backslash, but a single one before the name.
      {L"Z:\\host.exe", "Z:", L"Z:", L"Z:\\settings.ini"},
      // What the ANSI code page lacks stays replaced in both directory forms.
      {L"Z:\\d\u0100\u4E2D\\host.exe", "Z:\\dA?", L"Z:\\dA?", L"Z:\\d\u0100\u4E2D\\settings.ini"},
      // A name of 259 characters fits MAX_PATH with its terminator (but
      // settings.ini does not fit beside it); one of 260 does not.
      {L"Z:\\" + std::wstring(247, L'a') + L"\\host.exe", "Z:\\" + std::string(247, 'a'),
       L"Z:\\" + std::wstring(247, L'a'), L""},
      {L"Z:\\" + std::wstring(248, L'a') + L"\\host.exe", "", L"", L""},
      {L"Z:\\" + std::wstring(300, L'a') + L"\\host.exe", "", L"", L""},
      // No backslash: no directory.
      {L"host.exe", "", L"", L""},
  };
  for (const Case& each : cases) {
    control::SetModuleFileName(each.module);
    Directories got = Read();
    EXPECT_EQ(got.narrow, each.narrow) << each.module.size();
    EXPECT_EQ(got.wide, each.wide) << each.module.size();
    EXPECT_EQ(got.under, each.under) << each.module.size();
  }
}

TEST_F(DiscoveryLinuxTest, UnderCurrentDirectoryNeedsANameThatFits) {
  control::SetModuleFileName(L"C:\\App\\host.exe");  // the directory and its backslash: 7 characters
  EXPECT_EQ(kiv::UnderCurrentDirectory(std::wstring(252, L'n').c_str()), L"C:\\App\\" + std::wstring(252, L'n'));
  EXPECT_EQ(kiv::UnderCurrentDirectory(std::wstring(253, L'n').c_str()), L"");
  EXPECT_EQ(kiv::UnderCurrentDirectory(std::wstring(5000, L'n').c_str()), L"");
  EXPECT_EQ(kiv::UnderCurrentDirectory(nullptr), L"");
  EXPECT_EQ(kiv::UnderCurrentDirectory(L""), L"C:\\App\\");
}

TEST_F(DiscoveryLinuxTest, UnreadableModuleFileNameGivesNothing) {
  control::FailModuleFileName(ERROR_ACCESS_DENIED);
  Directories got = Read();
  EXPECT_EQ(got.narrow, "");
  EXPECT_EQ(got.wide, L"");
  EXPECT_EQ(got.under, L"");
  EXPECT_FALSE(kiv::CanUseNode());
}

TEST_F(DiscoveryLinuxTest, CanUseNodeLooksBesideTheNamedExecutable) {
  char folder[] = "/tmp/kiv-discovery-linux-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string node = std::string(folder) + "/node.dll";
  std::string uv = std::string(folder) + "/uv.dll";
  ASSERT_EQ(mkdir(node.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(uv.c_str(), 0700), 0);
  std::wstring windows_folder = L"Z:" + std::wstring(folder, folder + sizeof folder - 1);
  for (wchar_t& c : windows_folder) {
    if (c == L'/') c = L'\\';
  }
  control::SetModuleFileName(windows_folder + L"\\host.exe");
  EXPECT_TRUE(kiv::CanUseNode());
  control::SetModuleFileName(windows_folder + L"\\sub\\host.exe");
  EXPECT_FALSE(kiv::CanUseNode());
  // No directory at all must not send the test to the current drive's root.
  control::SetModuleFileName(L"host.exe");
  EXPECT_FALSE(kiv::CanUseNode());
  rmdir(uv.c_str());
  rmdir(node.c_str());
  rmdir(folder);
}

}  // namespace
