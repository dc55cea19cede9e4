// Icons from .ico files (LoadImageW) and the system's version and optional
// libraries, as the library uses them. Wine is the reference; the model must
// agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support.h"

namespace {

constexpr char kIconFile[] = "data/kiv16.ico";

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutDword(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

HICON Load(const std::wstring& path) {
  return static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

TEST(Win32IconContract, IconFilesAreCheckedBeforeTheyLoad) {
  const std::string icon = ReadFile(kIconFile);
  ASSERT_EQ(icon.size(), 1150u) << "the fixture " << kIconFile << " is missing from the working directory";
  // Offsets in the file: the directory's type (2) and count (4); the entry's
  // image size (14) and offset (18); the image's header size (22).
  auto with = [&icon](size_t at, uint32_t value, size_t width) {
    std::string changed = icon;
    if (width == 2) {
      changed[at] = static_cast<char>(value & 0xFF);
      changed[at + 1] = static_cast<char>(value >> 8);
    } else {
      PutDword(changed, at, value);
    }
    return changed;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
  } kFiles[] = {
      {"whole", icon, true},
      {"cursor", with(2, 2, 2), true},  // a cursor file loads as an icon too
      {"core-header", with(22, 12, 4), true},
      {"no-images", with(4, 0, 2), false},
      {"image-over-directory", with(18, 0, 4), false},
      {"image-header-too-long", with(22, 5000, 4), false},
      {"image-garbage", with(22, 0x07070707, 4), false},
      {"directory-only", icon.substr(0, 10), false},
      {"image-cut", icon.substr(0, 6 + 16 + 40 + 100), false},
      {"image-too-long", with(14, 1150 + 5000, 4), false},
      {"image-beyond", with(18, 100000, 4), false},
      {"empty", "", false},
      {"text", "Not an icon: a line of text that is long enough to hold a directory.\n", false},
  };
  for (const auto& file : kFiles) {
    std::string name = std::string("kiv-icon-") + file.name + "-" + std::to_string(GetCurrentProcessId()) + ".ico";
    std::ofstream(name, std::ios::binary) << file.bytes;
    HICON loaded = Load(std::wstring(name.begin(), name.end()));
    EXPECT_EQ(loaded != nullptr, file.loads) << file.name;
    if (loaded != nullptr) {
      EXPECT_TRUE(DestroyIcon(loaded));
    }
    std::remove(name.c_str());
  }
}

TEST(Win32IconContract, EveryLoadIsANewIconDestroyedOnce) {
  HICON first = Load(L"data\\kiv16.ico");
  HICON second = Load(L"data/kiv16.ico");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_FALSE(DestroyIcon(first));
  EXPECT_TRUE(DestroyIcon(second));
  EXPECT_EQ(Load(L"kiv-no-such-icon.ico"), nullptr);
  EXPECT_EQ(Load(L""), nullptr);
}

TEST(Win32VersionContract, VersionNeedsTheStructuresSize) {
  OSVERSIONINFOW version = {};
  EXPECT_FALSE(GetVersionExW(&version));
  EXPECT_EQ(version.dwMajorVersion, 0u);
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_GE(version.dwMajorVersion, 6u);
  EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

using IsCompositionEnabledFunction = HRESULT(WINAPI*)(BOOL*);

TEST(Win32ModuleContract, DesktopWindowManagerLoadsByNameAndExportsItsFunctions) {
  HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
  ASSERT_NE(dwmapi, nullptr);
  EXPECT_EQ(LoadLibraryW(L"DWMAPI"), dwmapi);  // case and extension do not matter
  EXPECT_EQ(GetModuleHandleW(L"DwmApi.dll"), dwmapi);
  for (const char* name : {"DwmIsCompositionEnabled", "DwmExtendFrameIntoClientArea", "DwmEnableBlurBehindWindow"}) {
    EXPECT_NE(GetProcAddress(dwmapi, name), nullptr) << name;
  }
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(dwmapi, "DwmNoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  auto is_composition_enabled = reinterpret_cast<IsCompositionEnabledFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(dwmapi, "DwmIsCompositionEnabled")));
  EXPECT_EQ(is_composition_enabled(nullptr), E_INVALIDARG);
  EXPECT_TRUE(FreeLibrary(dwmapi));
  EXPECT_TRUE(FreeLibrary(dwmapi));

  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(L"kiv-no-such-library.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleW(L"kiv-no-such-library.dll"), nullptr);
}

}  // namespace
