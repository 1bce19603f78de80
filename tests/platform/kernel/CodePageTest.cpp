/*
 * Checks conversion between bytes and UTF-16 for code page 932 and UTF-8, with 932 also acting as
 * the ANSI code page. Two helpers wrap the usual pair of calls, one to measure and one to convert,
 * and the table tests run their rows through them. The counting and refusal rules are checked on
 * the raw calls, where the return value and the last error both matter.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts with an explicit length, so no terminating NUL is counted. A refused conversion comes
// back as an empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  const int count =
      MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(count), u'\0');
  // A size of 0 asks for the count again instead of converting, so the second call is made only
  // with room to fill.
  if (count > 0)
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(), count);
  return wide;
}

// The measuring call gets the same flags and default character as the converting one, because both
// can change how many bytes come out.
std::string ToBytes(UINT codePage, const std::u16string& wide, DWORD flags = 0, LPCSTR defaultChar = nullptr,
                    LPBOOL usedDefault = nullptr) {
  const int count = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr,
                                        0, defaultChar, usedDefault);
  std::string bytes(static_cast<size_t>(count), '\0');
  if (count > 0) {
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), bytes.data(), count,
                        defaultChar, usedDefault);
  }
  return bytes;
}

TEST(CodePage, Cp932RoundTripsWithTheWindowsExtensions) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
      {u"①②", "\x87\x40\x87\x41"},    // NEC special characters
      {u"髙", "\xfb\xfc"},            // IBM extension
      {u"～", "\x81\x60"},            // U+FF5E
      {u"－", "\x81\x7c"},            // U+FF0D
      {u"ｱｲｳﾟ", "\xb1\xb2\xb3\xdf"},  // half-width kana
      {u"A\\~", "A\\~"},              // 0x5C and 0x7E stay ASCII
      {u"表示", "\x95\x5c\x8e\xa6"},  // a trail byte of 0x5C
      {u"\u0080\uF8F0\uF8F1\uF8F3", "\x80\xa0\xfd\xff"},
      {u"\uE000", "\xf0\x40"},  // user-defined area
  };
  // Each row is decoded as 932 and as CP_ACP, encoded back to the same bytes, and then taken
  // through UTF-8 and back.
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(932, c.bytes), c.text) << c.bytes;
    EXPECT_EQ(ToWide(CP_ACP, c.bytes), c.text) << c.bytes;
    EXPECT_EQ(ToBytes(932, c.text), c.bytes) << c.bytes;
    EXPECT_EQ(ToWide(CP_UTF8, ToBytes(CP_UTF8, c.text)), c.text) << c.bytes;
  }
}

TEST(CodePage, CountRules) {
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, nullptr, 0), 3);  // with the NUL
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(wide[2], u'\0');
  // With an explicit length the count has no NUL: four bytes make two characters.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x93\xfa\x96\x7b", 4, nullptr, 0), 2);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // A length of 0 is an error, not an empty success.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  char bytes[8];
  // Two characters of two bytes plus the NUL make 5. Four bytes would hold the text but not its
  // end, so the next call fails.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"日本", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"日本", -1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // UTF-8 accepts no default character, even for text that would not need one.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"日", 1, bytes, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, BadInputIsReplacedOrRefused) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::u16string replaced;
  } cases[] = {
      {932, "\x81\x20", u"\u30FB "},  // a lead byte before a byte that cannot follow it
      {932, "a\x81", u"a\u30FB"},     // a lead byte at the end
      {932, "\x85\xa0", u"\u30FB"},   // an unassigned pair is one character
      {CP_UTF8, "\xc3(", u"\uFFFD("},
      {CP_UTF8, "\xe6\x97", u"\uFFFD"},  // a cut sequence is one replacement
      {CP_UTF8, "\x80\x80", u"\uFFFD\uFFFD"},
      {CP_UTF8, "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate: three bad bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, c.bytes), c.replaced) << c.bytes;
    char16_t wide[8];
    // The flag turns the same input from replaced into refused: nothing is converted and the last
    // error says why.
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                  static_cast<int>(c.bytes.size()), wide, 8),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST(CodePage, CharactersOutsideCp932TakeTheDefault) {
  BOOL used = FALSE;
  EXPECT_EQ(ToBytes(932, u"a가b", 0, nullptr, &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(932, u"가", 0, "*", &used), "*");
  EXPECT_EQ(ToBytes(932, u"abc", 0, nullptr, &used), "abc");
  // The flag was TRUE after the calls above, so this shows that a clean conversion writes FALSE
  // and does not just leave it alone.
  EXPECT_FALSE(used);
  // Best-fit mappings apply unless refused.
  EXPECT_EQ(ToBytes(932, u"¥"), "\\");
  // With best fit refused, the yen sign is a character 932 lacks and takes the default "?".
  EXPECT_EQ(ToBytes(932, u"¥", WC_NO_BEST_FIT_CHARS), "?");
  // A lone surrogate becomes U+FFFD in UTF-8.
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(1, u'\xD800')), "\xef\xbf\xbd");
  EXPECT_EQ(ToBytes(CP_UTF8, u"😀"), "\xf0\x9f\x98\x80");
}

TEST(CodePage, LeadBytesAndTheAnsiCodePage) {
  EXPECT_EQ(GetACP(), 932u);
  for (int c = 0; c < 256; ++c) {
    // The gap from 0xA0 to 0xDF holds single bytes, among them the half-width kana 0xB1 to 0xB3
    // used above.
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE, lead) << c;
  }
}

}  // namespace
