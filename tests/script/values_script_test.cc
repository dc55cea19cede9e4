// The values of the "kiv" object: the host's ids and windows, the settings,
// the application directory, and the two handle accessors.
#include <gmock/gmock.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "include/kiv.h"
#include "model/control.h"
#include "script_test.h"

namespace kiv_script_test {
namespace {

class ValuesTest : public ScriptTest {};

const char kWindows[] = "[kiv.ppid, kiv.mainWindowHandle, kiv.browserWindowHandle, kiv.topWindowHandle].join()";

TEST_F(ValuesTest, SingleProcessFindsTheWindowsOfThisProcess) {
  Host host;
  SetupKiv();
  EXPECT_EQ(Run(kWindows),
            "0," + host.Handle(Role::kMain) + "," + host.Handle(Role::kBrowser) + "," + host.Handle(Role::kMain));
  EXPECT_EQ(Run("kiv.singleProcess"), "true");
}

TEST_F(ValuesTest, MultiProcessFindsTheWindowsOfTheParent) {
  const DWORD parent = static_cast<DWORD>(getppid());
  ASSERT_NE(parent, GetCurrentProcessId());
  // A main window under this process's own id must not count.
  wchar_t own_class[64];
  wsprintfW(own_class, L"KIVCLIENT%X", GetCurrentProcessId());
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = own_class;
  RegisterClassExW(&window_class);
  ASSERT_NE(CreateWindowExW(0, own_class, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  Host host(parent);
  kiv::SetSingleProcess(false);
  SetupKiv();
  EXPECT_EQ(Run(kWindows), std::to_string(parent) + "," + host.Handle(Role::kMain) + "," + host.Handle(Role::kBrowser) +
                               "," + host.Handle(Role::kMain));
  EXPECT_EQ(Run("kiv.singleProcess"), "false");
}

TEST_F(ValuesTest, TheTopWindowIsTheMainWindowOnlyWhenItHoldsTheBrowser) {
  struct Case {
    const char* name;
    Layout layout;
    std::optional<Role> top;  // the form, if any
  };
  const Case cases[] = {
      {"browser inside the main window", {true, true, true, true}, Role::kMain},
      {"browser beside the main window", {true, true, false, true}, Role::kBrowser},
      // Without a main window a parentless browser is "held" by the null main
      // window, so the form is 0.
      {"browser without a main window", {false, true, false, true}, std::nullopt},
      {"main window without a browser", {true, false, false, false}, std::nullopt},
      {"no windows at all", {false, false, false, false}, std::nullopt},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    TearDown();
    SetUp();
    Host host(GetCurrentProcessId(), each.layout);
    SetupKiv();
    EXPECT_EQ(Run(kWindows), "0," + host.Handle(Role::kMain) + "," + host.Handle(Role::kBrowser) + "," +
                                 (each.top ? host.Handle(*each.top) : "0"));
    EXPECT_EQ(Run("[kiv.widgetWindowHandle, kiv.rendererWindowHandle].join()"),
              host.Handle(Role::kWidget) + "," + host.Handle(Role::kRenderer));
  }
}

TEST_F(ValuesTest, TheRendererWindowIsLookedUpOnEveryRead) {
  Host host;
  SetupKiv();
  const std::string first = Run("kiv.rendererWindowHandle");
  EXPECT_EQ(first, host.Handle(Role::kRenderer));
  host.ReplaceRenderer(true);
  EXPECT_NE(host.Handle(Role::kRenderer), first);
  EXPECT_EQ(Run("kiv.rendererWindowHandle"), host.Handle(Role::kRenderer));
  host.ReplaceRenderer(false);
  EXPECT_EQ(Run("kiv.rendererWindowHandle"), "0");
  EXPECT_EQ(Run("kiv.widgetWindowHandle"), host.Handle(Role::kWidget));
}

TEST_F(ValuesTest, NodeSettingsAreCopiedAsUtf8WhenBuilt) {
  TempFolder folder;
  PretendExecutableIn(folder, true);
  kiv::SetLockedPath(
      "C:\\Pages\\\xC3\x9C"
      "bung\xF0\x9F\x98\x80");  // Ü and U+1F600 in UTF-8
  kiv::SetEnabledNodeModules("fs,path");
  kiv::SetDisableNodeThirdPartyNativeModules(true);
  Host host;
  SetupKiv();
  EXPECT_EQ(Run("JSON.stringify([kiv.lockedPath, kiv.disabledNodeModules, kiv.enabledNodeModules,"
                "    kiv.nodeThirdPartyNativeModulesDisabled])"),
            "[\"C:\\\\Pages\\\\\xC3\x9C"
            "bung\xF0\x9F\x98\x80\",\"\",\"fs,path\",true]");
  EXPECT_EQ(Run("kiv.lockedPath.length"), "16");  // the emoji is two UTF-16 units
  // Values are taken once: later settings do not reach this object.
  kiv::SetLockedPath("D:\\Other");
  kiv::SetDisableNodeThirdPartyNativeModules(false);
  EXPECT_EQ(Run("[kiv.lockedPath.startsWith('C:'), kiv.nodeThirdPartyNativeModulesDisabled].join()"), "true,true");
}

TEST_F(ValuesTest, TheApplicationDirectoryIsDecodedFromTheAnsiCodePage) {
  struct Case {
    const wchar_t* executable;
    const char* directory;  // as UTF-8
  };
  const Case cases[] = {
      {L"Z:\\srv\\app\\kiv-host.exe", "Z:\\srv\\app"},
      // Windows-1252 holds Ü; decoding its byte as UTF-8 would give U+FFFD.
      {L"Z:\\srv\\\u00DC"
       L"bung\\kiv-host.exe",
       "Z:\\srv\\\xC3\x9C"
       "bung"},
      // A character the code page lacks is replaced in the narrow path already.
      {L"Z:\\srv\\\u0100x\\kiv-host.exe", "Z:\\srv\\Ax"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.directory);
    TearDown();
    SetUp();
    win32model::control::SetModuleFileName(each.executable);
    SetupKiv();
    EXPECT_EQ(Run("kiv.applicationDirectoryPath"), each.directory);
  }
}

}  // namespace
}  // namespace kiv_script_test
