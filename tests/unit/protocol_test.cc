#include <gtest/gtest.h>

#include "form/protocol.h"
#include "form/vocabulary.h"

namespace {

TEST(Vocabulary, TranslatesTheSixCommandsAndNothingElse) {
  const struct {
    int command;
    UINT win32;
  } kCases[] = {
      {999, 0},          {1000, SC_RESTORE}, {1001, SC_MOVE},  {1002, SC_SIZE},
      {1003, SC_MINIMIZE}, {1004, SC_MAXIMIZE}, {1005, SC_CLOSE}, {1006, 0},
      {0, 0},            {-1000, 0},         {0xF060, 0},
  };
  for (const auto& each : kCases) {
    EXPECT_EQ(kiv::Win32CommandOf(static_cast<kiv::SystemCommand>(each.command)), each.win32) << each.command;
  }
}

TEST(Vocabulary, NumbersAreFixed) {
  EXPECT_EQ(kiv::NORMAL, 0);
  EXPECT_EQ(kiv::MINIMIZED, 1);
  EXPECT_EQ(kiv::MAXIMIZED, 2);
  EXPECT_EQ(kiv::HIDDEN, 3);
  EXPECT_EQ(kiv::FULLSCREEN, 4);
  EXPECT_EQ(static_cast<int>(kiv::SystemCommand::RESTORE), 1000);
  EXPECT_EQ(static_cast<int>(kiv::SystemCommand::CLOSE), 1005);
}

TEST(Pair, PacksLowSixteenBitsOfEach) {
  const struct {
    int first, second;
    DWORD packed;
  } kCases[] = {
      {800, 600, 0x02580320u},
      {-1, -3, 0xFFFDFFFFu},
      {-8, -8, 0xFFF8FFF8u},
      {65536 + 800, 600, 0x02580320u},  // a width above 65535 keeps only its low bits
      {0, 0, 0u},
      {32767, -32768, 0x80007FFFu},
  };
  for (const auto& each : kCases) {
    EXPECT_EQ(static_cast<DWORD>(kiv::PackPair(each.first, each.second)), each.packed)
        << each.first << "," << each.second;
  }
}

TEST(Pair, ReadsBothHalvesSignExtended) {
  const struct {
    LRESULT answer;
    int first, second;
  } kCases[] = {
      {static_cast<LRESULT>(0xFFFF0001u), 1, -1},
      {static_cast<LRESULT>(0x02BC03E8u), 1000, 700},
      {static_cast<LRESULT>(0xFFF8FFF8u), -8, -8},
      {0, 0, 0},
      {static_cast<LRESULT>(0x80007FFFu), 32767, -32768},
  };
  for (const auto& each : kCases) {
    kiv::Pair pair = kiv::ReadPair(each.answer);
    EXPECT_EQ(pair.first, each.first);
    EXPECT_EQ(pair.second, each.second);
  }
}

TEST(Pair, OnlyTheLowThirtyTwoBitsOfAnAnswerCount) {
  // A 64-bit answer that was sign-extended by the host still reads as its
  // 32-bit pair.
  LRESULT answer = static_cast<LRESULT>(static_cast<int32_t>(0xFFFF0001u));
  kiv::Pair pair = kiv::ReadPair(answer);
  EXPECT_EQ(pair.first, 1);
  EXPECT_EQ(pair.second, -1);
}

TEST(Protocol, MessageNumbersSpanTheirRange) {
  EXPECT_EQ(kiv::FM_TRACK_SYSTEM_MENU, 2024u);
  EXPECT_EQ(kiv::FM_SIZE_TO, 2027u);
  EXPECT_EQ(kiv::FM_GET_SIZE, 2040u);
  EXPECT_EQ(kiv::FM_SYSTEM_COMMAND_FLAG, 2046u);
  EXPECT_EQ(kiv::FM_GET_MAXIMIZED_ADJUSTED_BORDER_WIDTH, 2065u);
  int named = 0;
  for (UINT message = 2024; message <= 2065; ++message) named += kiv::FormMessageName(message) != nullptr;
  EXPECT_EQ(named, 25);
  EXPECT_STREQ(kiv::FormMessageName(kiv::FM_SIZE_TO), "FM_SIZE_TO");
  EXPECT_EQ(kiv::FormMessageName(WM_USER + 1002), nullptr);
}

}  // namespace
