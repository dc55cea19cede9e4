// Frame areas, transparency, icon and glass on real windows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::Received;
using kiv_test::RecordingClass;

// The fixture, relative to the tests' working directory, where the build
// copies it: relative paths resolve against the current directory.
constexpr wchar_t kIconPath[] = L"data\\kiv16.ico";
constexpr char kIconFile[] = "data/kiv16.ico";

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file in the current directory for the length of a test.
class ScratchFile {
 public:
  ScratchFile(const char* stem, const std::string& bytes) {
    name_ = std::string("kiv-") + stem + "-" + std::to_string(GetCurrentProcessId()) + ".ico";
    std::ofstream(name_, std::ios::binary) << bytes;
  }
  ~ScratchFile() { std::remove(name_.c_str()); }
  std::wstring path() const { return std::wstring(name_.begin(), name_.end()); }

 private:
  std::string name_;
};

std::vector<Received> SetIcons(const RecordingClass& host) { return host.Messages(WM_SETICON, WM_SETICON); }

TEST(AppearanceContract, AreaValuesReachTheHostUnchanged) {
  using Operation = void (*)(HWND, int, int);
  const struct {
    Operation operation;
    UINT message;
  } kOperations[] = {
      {&kiv::SetAsTitleBarAreas, kiv::FM_SET_TITLE_BAR_AREAS},
      {&kiv::SetAsNonBorderAreas, kiv::FM_SET_NON_BORDER_AREAS},
      {&kiv::SetAsSystemMenuIconAreas, kiv::FM_SET_SYSTEM_MENU_ICON_AREAS},
      {&kiv::SetAsMaximizeButtonAreas, kiv::FM_SET_MAXIMIZE_BUTTON_AREAS},
  };
  const struct { int first, second; } kValues[] = {{-1, 70000}, {0, 255}, {INT_MIN, INT_MAX}};
  for (const auto& operation : kOperations) {
    for (const auto& values : kValues) {
      RecordingClass host;
      HWND window = host.Create(WS_POPUP);
      operation.operation(window, values.first, values.second);
      auto sent = host.Messages(kiv::kFirstFormMessage, kiv::kLastFormMessage);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].message, operation.message);
      EXPECT_EQ(static_cast<DWORD>(sent[0].wparam), static_cast<DWORD>(values.first));
      EXPECT_EQ(static_cast<int>(sent[0].wparam), values.first);
      EXPECT_EQ(static_cast<int>(sent[0].lparam), values.second);
    }
  }
}

TEST(AppearanceContract, TransparencyTravelsAsAByteAndTheAnswerDecides) {
  const struct {
    unsigned char value;
    LRESULT answer;
    bool result;
  } kCases[] = {{0, 1, true}, {255, -1, true}, {200, 0, false}};
  for (const auto& each : kCases) {
    RecordingClass host;
    host.answer = [&each](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message != kiv::FM_SET_TRANSPARENCY) return false;
      *result = each.answer;
      return true;
    };
    HWND form = host.Create(WS_POPUP);
    EXPECT_EQ(kiv::SetTransparency(form, each.value), each.result);
    auto sent = host.Messages(kiv::FM_SET_TRANSPARENCY, kiv::FM_SET_TRANSPARENCY);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wparam, static_cast<WPARAM>(each.value));
    EXPECT_EQ(sent[0].lparam, 0);
  }
}

TEST(AppearanceContract, GetTransparencyReturnsTheAnswerAsItIs) {
  for (LRESULT answer : {LRESULT{-1}, LRESULT{0}, LRESULT{128}, LRESULT{70000}}) {
    RecordingClass host;
    host.answer = [answer](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
      if (message != kiv::FM_GET_TRANSPARENCY) return false;
      *result = answer;
      return true;
    };
    HWND form = host.Create(WS_POPUP);
    EXPECT_EQ(kiv::GetTransparency(form), static_cast<int>(answer));
  }
}

TEST(AppearanceContract, IconFileBecomesTheClassIconsAndTheFormsIcons) {
  RecordingClass host;
  HWND form = host.Create();
  HWND sibling = host.Create();  // of the same class, with no icon of its own
  host.Clear();
  ASSERT_TRUE(kiv::SetFormIcon(form, kIconPath));

  auto icon = static_cast<LPARAM>(GetClassLongPtrW(form, GCLP_HICON));
  EXPECT_NE(icon, 0);
  EXPECT_EQ(static_cast<LPARAM>(GetClassLongPtrW(form, GCLP_HICONSM)), icon);
  EXPECT_EQ(static_cast<LPARAM>(GetClassLongPtrW(sibling, GCLP_HICON)), icon);
  auto sent = SetIcons(host);
  ASSERT_EQ(sent.size(), 3u);
  const WPARAM kKinds[] = {ICON_BIG, ICON_SMALL, ICON_SMALL2};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].window, form);
    EXPECT_EQ(sent[i].wparam, kKinds[i]);
    EXPECT_EQ(sent[i].lparam, icon);
  }
  EXPECT_EQ(SendMessageW(form, WM_GETICON, ICON_BIG, 0), icon);
  EXPECT_EQ(SendMessageW(form, WM_GETICON, ICON_SMALL, 0), icon);

  // Every call loads an icon of its own.
  ASSERT_TRUE(kiv::SetFormIcon(form, kIconPath));
  EXPECT_NE(static_cast<LPARAM>(GetClassLongPtrW(form, GCLP_HICON)), icon);
}

TEST(AppearanceContract, IconThatCannotBeLoadedChangesNothing) {
  std::string icon = ReadFile(kIconFile);
  ASSERT_GT(icon.size(), 200u) << "the fixture " << kIconFile << " is missing from the working directory";
  ScratchFile truncated("truncated", icon.substr(0, 100));
  ScratchFile text("text", "This is no icon, only some text that is long enough.\n");
  const std::wstring kPaths[] = {L"", L"kiv-missing.ico", L".", truncated.path(), text.path()};
  for (const std::wstring& path : kPaths) {
    RecordingClass host;
    HWND form = host.Create();
    host.Clear();
    EXPECT_FALSE(kiv::SetFormIcon(form, path.c_str())) << std::string(path.begin(), path.end());
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HICON), 0u);
    EXPECT_EQ(GetClassLongPtrW(form, GCLP_HICONSM), 0u);
    EXPECT_TRUE(SetIcons(host).empty());
  }
  EXPECT_FALSE(kiv::SetFormIcon(nullptr, kIconPath));
  RecordingClass host;
  HWND form = host.Create();
  host.Clear();
  EXPECT_FALSE(kiv::SetFormIcon(form, nullptr));
  EXPECT_TRUE(SetIcons(host).empty());
}

using IsCompositionEnabledFunction = HRESULT(WINAPI*)(BOOL*);

TEST(AppearanceContract, GlassIsThereWhenTheSystemComposes) {
  // Neither Wine's prefix (6.2 or 10.0) nor the model's default is older
  // than version 6.
  EXPECT_FALSE(kiv::IsWindowsXP());
  HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
  ASSERT_NE(dwmapi, nullptr);
  auto is_composition_enabled = reinterpret_cast<IsCompositionEnabledFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(dwmapi, "DwmIsCompositionEnabled")));
  ASSERT_NE(is_composition_enabled, nullptr);
  BOOL composing = FALSE;
  bool expected = SUCCEEDED(is_composition_enabled(&composing)) && composing;
  EXPECT_EQ(kiv::IsAeroGlassEnabled(), expected);
  FreeLibrary(dwmapi);

  RecordingClass host;
  HWND form = host.Create();
  kiv::SetAeroGlass(form, false);
  kiv::SetAeroGlass(form, true);
  EXPECT_TRUE(IsWindow(form));
}

TEST(AppearanceContract, HandleThatIsNoWindowFailsEverywhere) {
  RecordingClass host;
  HWND gone = host.Create();
  DestroyWindow(gone);
  for (HWND window : {gone, static_cast<HWND>(nullptr)}) {
    kiv::SetAsTitleBarAreas(window, 1, 2);
    kiv::SetAsNonBorderAreas(window, 1, 2);
    kiv::SetAsSystemMenuIconAreas(window, 1, 2);
    kiv::SetAsMaximizeButtonAreas(window, 1, 2);
    EXPECT_FALSE(kiv::SetTransparency(window, 100));
    EXPECT_EQ(kiv::GetTransparency(window), 0);
    EXPECT_FALSE(kiv::SetFormIcon(window, kIconPath));
    kiv::SetAeroGlass(window, true);
  }
  EXPECT_TRUE(host.Messages(kiv::kFirstFormMessage, kiv::kLastFormMessage).empty());
}

}  // namespace
