// How long the icons that SetFormIcon loads live: until no window shows them
// any more, and not a call longer, so that a page setting icons in a loop
// cannot exhaust the process's handles.
//
// DestroyIcon tells whether an icon is still alive (it fails for one destroyed
// already), so each test asks it once per icon, at its end.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "include/kiv.h"
#include "support.h"
#include "window_support.h"

namespace {

using kiv_test::RecordingClass;

constexpr wchar_t kIconPath[] = L"data\\kiv16.ico";

// Sets the fixture's icon on form and returns the icon the form then shows.
HICON SetIcon(HWND form) {
  if (!kiv::SetFormIcon(form, kIconPath)) return nullptr;
  return reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, ICON_BIG, 0));
}

HICON LoadOwnIcon() {
  return static_cast<HICON>(LoadImageW(nullptr, kIconPath, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

// Ends the test's use of icon and tells whether it was alive until then.
bool WasAlive(HICON icon) { return DestroyIcon(icon) != FALSE; }

TEST(IconLifetimeContract, AnIconLivesWhileAFormShowsIt) {
  // Two forms of one class, given icons in turn: each call also makes its
  // icon the class's, while the other form keeps showing its own.
  const struct {
    const char* name;
    std::vector<int> forms;   // which form each call sets
    std::vector<bool> alive;  // whether each call's icon is alive afterwards
  } kCases[] = {
      {"replaced on its form", {0, 0, 0}, {false, false, true}},
      {"the other form still shows it", {0, 1, 1}, {true, false, true}},
      {"both forms show another", {0, 1, 0}, {false, true, true}},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.name);
    RecordingClass host;
    const HWND forms[] = {host.Create(), host.Create()};
    std::vector<HICON> icons;
    for (int form : each.forms) icons.push_back(SetIcon(forms[form]));
    for (size_t i = 0; i < icons.size(); ++i) {
      ASSERT_NE(icons[i], nullptr);
      EXPECT_EQ(WasAlive(icons[i]), each.alive[i]) << "the icon of call " << i;
    }
  }
}

TEST(IconLifetimeContract, TheClassKeepsAnIconAfterItsFormIsGone) {
  RecordingClass host;
  HWND form = host.Create();
  HWND sibling = host.Create();  // no icon of its own: it shows the class's
  RecordingClass elsewhere;
  HWND other = elsewhere.Create();
  HICON icon = SetIcon(form);
  ASSERT_NE(icon, nullptr);
  DestroyWindow(form);
  ASSERT_NE(SetIcon(other), nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(sibling, GCLP_HICON)), icon);
  EXPECT_TRUE(WasAlive(icon));
}

TEST(IconLifetimeContract, AnIconGoesWithItsFormAndItsClass) {
  RecordingClass elsewhere;
  HWND other = elsewhere.Create();
  HICON icon = nullptr;
  {
    RecordingClass host;
    icon = SetIcon(host.Create());
  }  // the form is destroyed and its class unregistered
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(SetIcon(other), nullptr);
  EXPECT_FALSE(WasAlive(icon));
}

TEST(IconLifetimeContract, IconsTheLibraryDidNotLoadAreNeverDestroyed) {
  RecordingClass host;
  HWND form = host.Create();
  HICON class_icon = LoadOwnIcon();
  HICON window_icon = LoadOwnIcon();
  ASSERT_TRUE(class_icon && window_icon);
  SetClassLongPtrW(form, GCLP_HICON, reinterpret_cast<LONG_PTR>(class_icon));
  SendMessageW(form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window_icon));
  HICON loaded = SetIcon(form);
  // The host puts its own icon back: the library's is shown nowhere then but
  // in the class, until the next call replaces that too.
  SendMessageW(form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window_icon));
  SendMessageW(form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window_icon));
  HICON next = SetIcon(form);
  ASSERT_TRUE(loaded && next);
  EXPECT_TRUE(WasAlive(class_icon));
  EXPECT_TRUE(WasAlive(window_icon));
  EXPECT_FALSE(WasAlive(loaded));
  EXPECT_TRUE(WasAlive(next));
}

TEST(IconLifetimeContract, TwoThreadsSettingIconsAtOnceLeaveOnlyTheShownOnes) {
  constexpr int kCalls = 500;
  kiv_test::WindowThread first(&DefWindowProcW, WS_OVERLAPPEDWINDOW);
  kiv_test::WindowThread second(&DefWindowProcW, WS_OVERLAPPEDWINDOW);
  std::vector<HICON> icons[2];
  auto set_icons = [&icons](int which, HWND form) {
    for (int i = 0; i < kCalls; ++i) icons[which].push_back(SetIcon(form));
  };
  std::thread one(set_icons, 0, first.window());
  std::thread other(set_icons, 1, second.window());
  one.join();
  other.join();
  for (const std::vector<HICON>& each : icons) {
    ASSERT_EQ(each.size(), static_cast<size_t>(kCalls));
    int alive = 0;
    for (size_t i = 0; i + 1 < each.size(); ++i) alive += WasAlive(each[i]) ? 1 : 0;
    EXPECT_EQ(alive, 0) << "icons no form shows any more";
    EXPECT_TRUE(WasAlive(each.back()));
  }
}

#if defined(_WIN32)
// How many more GDI objects the process can make, found by making them until
// one fails (Wine's handles run out at 65,536; this takes some milliseconds).
int FreeGdiHandles() {
  std::vector<HRGN> made;
  for (HRGN region; (region = CreateRectRgn(0, 0, 1, 1)) != nullptr;) made.push_back(region);
  for (HRGN region : made) DeleteObject(region);
  return static_cast<int>(made.size());
}
#endif

// Far more calls than the 21,823 icons that exhaust a process's GDI handles
// under Wine (and the model) when none is destroyed.
TEST(IconLifetimeContract, IconsStayLoadableHoweverOftenAFormGetsOne) {
  constexpr int kCalls = 100000;
  RecordingClass host;
  HWND form = host.Create();
  ASSERT_TRUE(kiv::SetFormIcon(form, kIconPath));  // what a first load sets up once is not counted
#if defined(_WIN32)
  const int free_before = FreeGdiHandles();
#endif
  auto started = std::chrono::steady_clock::now();
  int failed = 0;
  for (int i = 0; i < kCalls; ++i) {
    if (!kiv::SetFormIcon(form, kIconPath)) ++failed;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d SetFormIcon calls in %.1f s\n", kCalls, seconds);
  EXPECT_EQ(failed, 0);
#if defined(_WIN32)
  const int free_after = FreeGdiHandles();
  std::printf("free GDI handles: %d before, %d after\n", free_before, free_after);
  EXPECT_LE(free_before - free_after, 3) << "more than the one icon shown";
#endif
  HICON own = LoadOwnIcon();
  EXPECT_NE(own, nullptr);
  if (own != nullptr) DestroyIcon(own);
}

}  // namespace
