// The lstr functions, wvsprintfW and GetWindowTextLengthW, as a host calls
// them for class names and window texts. Wine is the reference; the model must
// agree.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "support.h"

namespace {

struct CopyCase {
  const char* name;
  const wchar_t* source;
  int size;
  const wchar_t* expected;  // the buffer afterwards, up to its terminator
};

class LstrcpynTest : public testing::TestWithParam<CopyCase> {};

TEST_P(LstrcpynTest, CopiesAtMostSizeLessOneAndTerminates) {
  const CopyCase& c = GetParam();
  wchar_t buffer[16];
  for (wchar_t& each : buffer) each = L'#';
  buffer[15] = 0;
  EXPECT_EQ(lstrcpynW(buffer, c.source, c.size), buffer);
  EXPECT_EQ(std::wstring(buffer), std::wstring(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LstrcpynTest,
    testing::Values(CopyCase{"Fits", L"KIVCLIENT1C", 16, L"KIVCLIENT1C"}, CopyCase{"Cut", L"KIVCLIENT1C", 5, L"KIVC"},
                    CopyCase{"ExactRoom", L"abc", 4, L"abc"}, CopyCase{"OneUnitOfRoom", L"abc", 1, L""},
                    // Size 0 writes nothing, not even the terminator.
                    CopyCase{"NoRoom", L"abc", 0, L"###############"}, CopyCase{"Empty", L"", 8, L""},
                    CopyCase{"NegativeSizeCopiesAll", L"abcdef", -1, L"abcdef"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(LstrTest, NullPointersFailInsteadOfCrashing) {
  wchar_t buffer[8] = L"xyz";
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrcpynW(buffer, nullptr, 8), nullptr);
  EXPECT_EQ(lstrcpynW(nullptr, L"abc", 8), nullptr);
  // Nothing to read or write: no fault.
  EXPECT_EQ(lstrcpynW(nullptr, L"abc", 0), nullptr);
  EXPECT_EQ(lstrcpynW(buffer, nullptr, 1), buffer);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(lstrcpyW(buffer, nullptr), nullptr);
  EXPECT_EQ(lstrcatW(nullptr, L"abc"), nullptr);
  EXPECT_EQ(lstrcatW(buffer, nullptr), nullptr);
}

TEST(LstrTest, LengthCopyAndConcatenation) {
  wchar_t buffer[32];
  EXPECT_EQ(lstrcpyW(buffer, L"my "), buffer);
  EXPECT_EQ(lstrcatW(buffer, L"host"), buffer);
  EXPECT_EQ(std::wstring(buffer), L"my host");
  EXPECT_EQ(lstrlenW(buffer), 7);
  EXPECT_EQ(lstrlenW(L""), 0);
}

int Format(wchar_t* buffer, const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = wvsprintfW(buffer, format, arguments);
  va_end(arguments);
  return written;
}

TEST(WvsprintfTest, FormatsLikeWsprintf) {
  wchar_t buffer[64];
  EXPECT_EQ(Format(buffer, L"KIVCLIENT%X/%d %s", 0x1Cu, -5, L"x"), 16);
  EXPECT_EQ(std::wstring(buffer), L"KIVCLIENT1C/-5 x");
}

TEST(GetWindowTextLengthTest, CountsTheTitle) {
  kiv_test::RecordingClass window_class;
  HWND window = window_class.Create();
  ASSERT_NE(window, nullptr);
  SetWindowTextW(window, L"kiv string test");
  EXPECT_EQ(GetWindowTextLengthW(window), 15);
  SetWindowTextW(window, L"");
  EXPECT_EQ(GetWindowTextLengthW(window), 0);
  SetLastError(0);
  EXPECT_EQ(GetWindowTextLengthW(reinterpret_cast<HWND>(0x7FF0)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
