// What Win32 does with the two broadcast handles, HWND_BROADCAST and
// (HWND)-1: a send or post reaches every top-level window and answers 1, for
// the system's messages; one in the WM_USER range reaches none and answers 1
// all the same. Under Wine the windows of every process are reached (the
// library must never hand either handle to Win32); here only WM_NULL, which
// no window acts on, is broadcast.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support.h"

namespace {

using kiv_test::RecordingClass;

const HWND kBroadcastHandles[] = {HWND_BROADCAST, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))};

std::wstring Name(HWND handle) { return handle == HWND_BROADCAST ? L"HWND_BROADCAST" : L"(HWND)-1"; }

// The windows among `windows` that received `message`, once each or more.
std::vector<HWND> Receivers(const RecordingClass& windows, UINT message) {
  std::vector<HWND> out;
  for (const kiv_test::Received& each : windows.Messages(message, message)) out.push_back(each.window);
  return out;
}

class Win32BroadcastContract : public ::testing::Test {
 protected:
  void SetUp() override {
    overlapped_ = windows_.Create(WS_OVERLAPPEDWINDOW);
    popup_ = windows_.Create(WS_POPUP);
    owned_ = windows_.Create(WS_POPUP, overlapped_);
    child_ = windows_.Create(WS_CHILD, overlapped_, 0, {0, 0, 50, 50});
    ASSERT_TRUE(overlapped_ && popup_ && owned_ && child_);
    kiv_test::PumpMessages();
    windows_.Clear();
  }

  // Every top-level window, hidden and owned ones included; no child.
  std::vector<HWND> TopLevel() const { return {overlapped_, popup_, owned_}; }

  RecordingClass windows_;
  HWND overlapped_ = nullptr;
  HWND popup_ = nullptr;
  HWND owned_ = nullptr;
  HWND child_ = nullptr;
};

bool SameSet(std::vector<HWND> a, std::vector<HWND> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

TEST_F(Win32BroadcastContract, ASystemMessageReachesEveryTopLevelWindow) {
  for (HWND handle : kBroadcastHandles) {
    SCOPED_TRACE(::testing::Message() << Name(handle).c_str());
    windows_.Clear();
    EXPECT_EQ(SendMessageW(handle, WM_NULL, 0, 0), 1);
    EXPECT_TRUE(SameSet(Receivers(windows_, WM_NULL), TopLevel()));
    windows_.Clear();
    EXPECT_TRUE(PostMessageW(handle, WM_NULL, 0, 0));
    EXPECT_TRUE(Receivers(windows_, WM_NULL).empty()) << "a post waits in the queue";
    kiv_test::PumpMessages();
    EXPECT_TRUE(SameSet(Receivers(windows_, WM_NULL), TopLevel()));
  }
}

TEST_F(Win32BroadcastContract, AMessageOfTheUserRangeReachesNoWindowAndAnswersOne) {
  for (HWND handle : kBroadcastHandles) {
    SCOPED_TRACE(::testing::Message() << Name(handle).c_str());
    windows_.Clear();
    EXPECT_EQ(SendMessageW(handle, WM_USER + 1016, 0, 0), 1);
    EXPECT_TRUE(PostMessageW(handle, WM_USER + 1016, 0, 0));
    kiv_test::PumpMessages();
    EXPECT_TRUE(windows_.Messages(WM_USER, 0xBFFF).empty());
  }
}

}  // namespace
