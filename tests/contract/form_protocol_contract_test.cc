// The form message protocol over real window messages.
#include <gtest/gtest.h>

#include "form/protocol.h"
#include "include/kiv.h"
#include "support.h"

namespace {

using kiv_test::RecordingClass;

TEST(ProtocolContract, PairAnswerReachedThroughTheSendingHelperDecodes) {
  RecordingClass host;
  host.answer = [](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT* result) {
    if (message != kiv::FM_SIZE_TO) return false;
    kiv::Pair asked = kiv::ReadPair(lparam);
    *result = kiv::PackPair(asked.first - 1000, asked.second - 1000);  // negatives come back
    return true;
  };
  HWND form = host.Create(WS_POPUP);
  ASSERT_NE(form, nullptr);
  LRESULT answer = kiv::SendFormMessage(form, kiv::FM_SIZE_TO, kiv::FlagArgument(true), kiv::PackPair(800, 600));
  kiv::Pair reached = kiv::ReadPair(answer);
  EXPECT_EQ(reached.first, -200);
  EXPECT_EQ(reached.second, -400);
  auto sent = host.Messages(kiv::FM_SIZE_TO, kiv::FM_SIZE_TO);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wparam, 1u);  // true travels as exactly 1
  EXPECT_EQ(static_cast<DWORD>(sent[0].lparam), 0x02580320u);
}

TEST(ProtocolContract, NegativePairArrivesAsSixteenBitHalves) {
  RecordingClass host;
  HWND form = host.Create(WS_POPUP);
  kiv::SendFormMessage(form, kiv::FM_MOVE_TO, kiv::FlagArgument(false), kiv::PackPair(-1, -3));
  auto sent = host.Messages(kiv::FM_MOVE_TO, kiv::FM_MOVE_TO);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wparam, 0u);
  EXPECT_EQ(LOWORD(sent[0].lparam), 0xFFFF);
  EXPECT_EQ(HIWORD(sent[0].lparam), 0xFFFD);
}

TEST(ProtocolContract, HandleThatIsNoWindowAnswersZero) {
  RecordingClass host;
  HWND form = host.Create(WS_POPUP);
  DestroyWindow(form);  // a handle that was a window and is no more
  EXPECT_EQ(kiv::SendFormMessage(form, kiv::FM_GET_SIZE), 0);
  EXPECT_EQ(kiv::SendFormMessage(nullptr, kiv::FM_GET_SIZE), 0);
}

TEST(ProtocolContract, FindWindowSeesTopLevelWindowsOnlyAndFindWindowExTheChild) {
  RecordingClass parent_class;
  RecordingClass shared_class;
  HWND parent = parent_class.Create(WS_OVERLAPPEDWINDOW);
  HWND child = shared_class.Create(WS_CHILD, parent, 0, {0, 0, 10, 10});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(FindWindowW(shared_class.name().c_str(), nullptr), nullptr);
  EXPECT_EQ(FindWindowExW(parent, nullptr, shared_class.name().c_str(), nullptr), child);
  HWND top = shared_class.Create(WS_POPUP);
  EXPECT_EQ(FindWindowW(shared_class.name().c_str(), nullptr), top);
  // Class names compare without regard to case.
  std::wstring lower = shared_class.name();
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_EQ(FindWindowW(lower.c_str(), nullptr), top);
}

}  // namespace
