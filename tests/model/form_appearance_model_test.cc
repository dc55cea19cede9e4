// Version and Desktop Window Manager cases that need the model steered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "include/kiv.h"
#include "model/control.h"
#include "model_window_test.h"

namespace {

namespace control = win32model::control;

// Steers the model's Windows version and Desktop Window Manager, calls the library's glass
// functions, and then reads back the calls the model recorded. Tests compare the recorded function
// names in order before looking at the arguments. Cases that depend on how dwmapi is first bound
// run in a child process and report through its exit code.
class AppearanceTest : public kiv_test::ModelWindowTest {
 protected:
  std::vector<std::string> Functions() {
    std::vector<std::string> names;
    for (const auto& call : control::DwmCalls()) names.push_back(call.function);
    return names;
  }
};

TEST_F(AppearanceTest, WindowsXPIsEveryVersionBeforeSix) {
  const struct {
    DWORD major, minor;
    bool xp;
  } kCases[] = {{5, 1, true}, {5, 2, true}, {6, 0, false}, {6, 1, false}, {10, 0, false}};
  // Only the major version decides: 5.2 still counts as XP, 6.0 no longer does.
  for (const auto& each : kCases) {
    control::SetVersion(each.major, each.minor, 1000);
    EXPECT_EQ(kiv::IsWindowsXP(), each.xp) << each.major << "." << each.minor;
  }
}

TEST_F(AppearanceTest, GlassWithoutBlurExtendsTheFrameOnly) {
  kiv::SetAeroGlass(window_, false);
  auto calls = control::DwmCalls();
  // This must be an ASSERT: it stops the test on a shorter list, where calls[1] would be out of
  // range.
  ASSERT_EQ(Functions(), (std::vector<std::string>{"DwmIsCompositionEnabled", "DwmExtendFrameIntoClientArea"}));
  EXPECT_EQ(calls[1].window, window_);
  // Negative margins extend the frame over the whole client area, with no border left to measure.
  EXPECT_EQ(calls[1].margins.cxLeftWidth, -1);
  EXPECT_EQ(calls[1].margins.cxRightWidth, -1);
  EXPECT_EQ(calls[1].margins.cyTopHeight, -1);
  EXPECT_EQ(calls[1].margins.cyBottomHeight, -1);
}

TEST_F(AppearanceTest, GlassWithBlurEnablesBlurBehindOverTheWholeWindow) {
  kiv::SetAeroGlass(window_, true);
  auto calls = control::DwmCalls();
  ASSERT_EQ(Functions(), (std::vector<std::string>{"DwmIsCompositionEnabled", "DwmExtendFrameIntoClientArea",
                                                   "DwmEnableBlurBehindWindow"}));
  const DWM_BLURBEHIND& blur = calls[2].blur;
  EXPECT_EQ(calls[2].window, window_);
  EXPECT_EQ(blur.dwFlags, static_cast<DWORD>(DWM_BB_ENABLE | DWM_BB_TRANSITIONONMAXIMIZED));
  // 1 for the enable flag plus 4 for the transition flag; the region flag, 2, stays clear, in
  // keeping with the null region below.
  EXPECT_EQ(blur.dwFlags, 5u);
  EXPECT_EQ(blur.fEnable, TRUE);
  EXPECT_EQ(blur.fTransitionOnMaximized, TRUE);
  EXPECT_EQ(blur.hRgnBlur, nullptr);
}

TEST_F(AppearanceTest, NoGlassWithoutComposition) {
  control::SetDwm(control::Dwm::kNotComposing);
  EXPECT_FALSE(kiv::IsAeroGlassEnabled());
  kiv::SetAeroGlass(window_, true);
  // One query comes from IsAeroGlassEnabled and one from SetAeroGlass, which stops there, though
  // blur was asked for.
  EXPECT_EQ(Functions(), (std::vector<std::string>{"DwmIsCompositionEnabled", "DwmIsCompositionEnabled"}));
}

// Both cases run in a process of their own, since the library binds dwmapi
// once per process: there, nothing may even load it.
class FreshProcessTest : public AppearanceTest {
 protected:
  void SetUp() override {
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // so no binding made by an earlier test is inherited. It must be set before EXPECT_EXIT runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AppearanceTest::SetUp();
  }
};

// GetModuleHandleW finds a module without loading it, so the check cannot itself cause the load it
// looks for.
TEST_F(FreshProcessTest, BelowVersionSixNothingTouchesTheDesktopWindowManager) {
  EXPECT_EXIT(
      {
        control::SetVersion(5, 1, 2600);
        bool glass = kiv::IsAeroGlassEnabled();
        kiv::SetAeroGlass(window_, true);
        bool loaded = GetModuleHandleW(L"dwmapi.dll") != nullptr;
        std::exit(!glass && !loaded && control::DwmCalls().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Comparing the whole list rejects a bare file name, a second load and any other library alike.
TEST_F(FreshProcessTest, DwmapiIsLoadedFromTheSystemDirectoryOnly) {
  EXPECT_EXIT(
      {
        kiv::IsAeroGlassEnabled();
        std::vector<std::wstring> names = control::LoadLibraryNames();
        std::exit(names == std::vector<std::wstring>{L"C:\\windows\\system32\\dwmapi.dll"} ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The DLL has to be made absent before the first library call, because that call settles the
// binding for the rest of the process.
TEST_F(FreshProcessTest, WithoutDwmapiThereIsNoGlassAndNoCrash) {
  EXPECT_EXIT(
      {
        control::SetDwm(control::Dwm::kAbsent);
        bool glass = kiv::IsAeroGlassEnabled();
        kiv::SetAeroGlass(window_, true);
        kiv::SetAeroGlass(window_, false);
        // Bound once: a DLL that turns up later is not looked for again.
        control::SetDwm(control::Dwm::kComposing);
        bool later = kiv::IsAeroGlassEnabled();
        std::exit(!glass && !later && control::DwmCalls().empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
