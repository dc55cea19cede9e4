// wsprintfW, with which the window class names are made, and the path and
// code-page services the application directory is read with.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <string>

namespace {

TEST(DiscoveryFormatContract, WsprintfFormatsIntegersAsUser32Does) {
  struct Case {
    const wchar_t* format;
    int value;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"KIVCLIENT%X", 26, L"KIVCLIENT1A"},
      {L"%X", -1, L"FFFFFFFF"},
      {L"%x", 255, L"ff"},
      {L"%d", -5, L"-5"},
      {L"%u", -5, L"4294967291"},
      {L"[%5d]", 42, L"[   42]"},
      {L"[%-5d]", 42, L"[42   ]"},
      {L"[%05d]", 42, L"[00042]"},
      {L"[%.5d]", 42, L"[00042]"},
      {L"%#x", 255, L"0xff"},
      {L"%08X", 0xAB, L"000000AB"},
      {L"%i%%", 12, L"12%"},
  };
  for (const Case& each : cases) {
    wchar_t buffer[64] = {};
    int written = wsprintfW(buffer, each.format, each.value);
    EXPECT_EQ(std::wstring(buffer), each.expected) << each.format;
    EXPECT_EQ(written, static_cast<int>(std::wstring(each.expected).size())) << each.format;
  }
}

TEST(DiscoveryFormatContract, WsprintfFormatsWideStringsAndCharacters) {
  wchar_t buffer[64] = {};
  wsprintfW(buffer, L"%s|%.3s|%c|%s", L"wide", L"abcdef", L'Q', static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(std::wstring(buffer), L"wide|abc|Q|(null)");
  wsprintfW(buffer, L"%S|%hs|%ls", "narrow", "h", L"l");
  EXPECT_EQ(std::wstring(buffer), L"narrow|h|l");
}

TEST(DiscoveryFormatContract, PathRemoveFileSpecKeepsTheBackslashOfARoot) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
    BOOL removed;
  };
  const Case cases[] = {
      {L"C:\\App\\host.exe", L"C:\\App", TRUE},
      {L"C:\\host.exe", L"C:\\", TRUE},
      {L"C:\\", L"C:\\", FALSE},
      {L"C:\\App\\", L"C:\\App", TRUE},
      {L"host.exe", L"", TRUE},
      {L"", L"", FALSE},
      {L"\\\\server\\share\\host.exe", L"\\\\server\\share", TRUE},
      {L"\\host.exe", L"\\", TRUE},
      {L"C:host.exe", L"C:", TRUE},
      // Only the backslash separates.
      {L"Z:\\srv\\app/host.exe", L"Z:\\srv", TRUE},
      {L"C:/App/host.exe", L"C:", TRUE},
  };
  for (const Case& each : cases) {
    wchar_t buffer[MAX_PATH] = {};
    wcscpy(buffer, each.path);
    EXPECT_EQ(PathRemoveFileSpecW(buffer), each.removed) << each.path;
    EXPECT_EQ(std::wstring(buffer), each.expected) << each.path;
  }
}

TEST(DiscoveryCodePageContract, AnsiCodePageConvertsAsWindows1252) {
  if (GetACP() != 1252) GTEST_SKIP() << "the cases are those of code page 1252";
  struct Case {
    wchar_t wide;
    unsigned char byte;
    bool best_fit;  // the byte is a stand-in, not the character
  };
  const Case cases[] = {
      {L'a', 'a', false},    {0x20AC, 0x80, false}, {0x0081, 0x81, false}, {0x0178, 0x9F, false},
      {0x00E9, 0xE9, false}, {0x0100, 'A', true},   {0xFF21, 'A', true},   {0x0110, 0xD0, true},
  };
  for (const Case& each : cases) {
    char narrow[4] = {};
    BOOL used_default = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, &each.wide, 1, narrow, 4, nullptr, &used_default), 1);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), each.byte) << std::hex << static_cast<unsigned>(each.wide);
    EXPECT_FALSE(used_default) << std::hex << static_cast<unsigned>(each.wide);
    wchar_t back = 0;
    char byte = static_cast<char>(each.byte);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, &byte, 1, &back, 1), 1);
    if (!each.best_fit) {
      EXPECT_EQ(back, each.wide) << std::hex << static_cast<unsigned>(each.wide);
    }
    // Without best fit a stand-in is not taken.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &each.wide, 1, narrow, 4, nullptr, &used_default), 1);
    EXPECT_EQ(narrow[0], each.best_fit ? '?' : static_cast<char>(each.byte))
        << std::hex << static_cast<unsigned>(each.wide);
    EXPECT_EQ(used_default != FALSE, each.best_fit) << std::hex << static_cast<unsigned>(each.wide);
  }
}

TEST(DiscoveryCodePageContract, CharactersWithoutAnAnsiFormBecomeTheDefaultCharacter) {
  if (GetACP() != 1252) GTEST_SKIP() << "the cases are those of code page 1252";
  const wchar_t text[] = L"d\u4E2D\u00E9";
  char narrow[8] = {};
  BOOL used_default = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, 8, nullptr, &used_default), 4);
  EXPECT_EQ(std::string(narrow), "d?\xE9");
  EXPECT_TRUE(used_default);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, 8, "#", nullptr), 4);
  EXPECT_EQ(std::string(narrow), "d#\xE9");
}

TEST(DiscoveryCodePageContract, SizesAndFailures) {
  const char text[] = "abc";
  wchar_t wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);  // with the terminator
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, wide, 8), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  char narrow[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, narrow, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(DiscoveryCodePageContract, Utf8RoundTripsAndReplacesWhatIsNoCharacter) {
  const wchar_t text[] = {L'\u00E9', L'\u4E2D', 0xD83D, 0xDE00, 0};  // e acute, a CJK character, an emoji
  char narrow[16] = {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, 16, nullptr, nullptr);
  EXPECT_EQ(bytes, 2 + 3 + 4 + 1);
  EXPECT_EQ(std::string(narrow), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  wchar_t back[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, narrow, -1, back, 8), 5);
  EXPECT_EQ(std::wstring(back), std::wstring(text));
  // An invalid byte becomes U+FFFD, or fails the call when asked to.
  const char invalid[] = "a\xC3(z";
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, invalid, -1, back, 8), 5);
  EXPECT_EQ(std::wstring(back), (std::wstring{L'a', 0xFFFD, L'(', L'z'}));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, invalid, -1, back, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  const wchar_t lone[] = {L'a', 0xD800, L'b', 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, narrow, 16, nullptr, nullptr), 6);
  EXPECT_EQ(std::string(narrow),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
