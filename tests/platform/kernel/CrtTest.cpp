/*
 * Holds the layer's C runtime functions to Windows results where those differ from Linux ones:
 * formatting, string compares and searches, number parsing, rand, MulDiv and path splitting.
 * Tables of inputs with expected results drive most tests, and small variadic helpers turn the
 * formatting calls into strings that can be compared. Narrow text is code page 932 and wide text
 * is UTF-16 in char16_t, so many rows check that a two-byte character is not taken apart.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ScratchFolder.h"

namespace {

// Formats into a buffer of `count` characters followed by guard characters.
template <typename Char, typename... Args>
std::pair<int, std::basic_string<Char>> Format(size_t count, int (*print)(Char*, size_t, const Char*, ...),
                                               const Char* format, Args... args) {
  // The printer is told only of `count` characters; the four '#' behind them show an overrun if
  // one changes.
  std::basic_string<Char> buffer(count + 4, Char('#'));
  const int result = print(buffer.data(), count, format, args...);
  return {result, buffer};
}

// Rows with a NUL inside build the string with an explicit length, since a plain literal would end
// at that NUL. The whole buffer is compared, guard included.
TEST(Format, TheBufferBoundaryFollowsWindows) {
  struct Case {
    size_t count;
    const char* text;
    int result;
    std::string buffer;
  } cases[] = {
      {8, "abc", 3, std::string("abc\0####", 8) + "####"},
      {8, "abcdefg", 7, std::string("abcdefg\0", 8) + "####"},
      {8, "abcdefgh", 8, "abcdefgh####"},    // exactly the count: no NUL
      {8, "abcdefghi", -1, "abcdefgh####"},  // longer: cut, no NUL
      {0, "a", -1, "####"},
      {0, "", 0, "####"},
  };
  for (const Case& c : cases) {
    const auto [result, buffer] = Format<char>(c.count, _snprintf, "%s", c.text);
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(buffer, c.buffer) << c.text;
    // %S in a wide format takes a narrow string, so the same text serves both functions.
    const auto [wideResult, wideBuffer] = Format<char16_t>(c.count, _snwprintf, u"%S", c.text);
    EXPECT_EQ(wideResult, c.result) << c.text;
    EXPECT_EQ(wideBuffer, std::u16string(c.buffer.begin(), c.buffer.end())) << c.text;
  }
}

// Turns a negative result into "<error>". Text must stay under 256 characters: at exactly 256 no
// NUL is written for the string built from the buffer.
std::string Narrow(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  const int result = _vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return result < 0 ? "<error>" : buffer;
}

std::u16string Wide(const char16_t* format, ...) {
  char16_t buffer[256];
  va_list args;
  va_start(args, format);
  // The size counts characters, not bytes; sizeof would give 512 here.
  const int result = _vsnwprintf(buffer, 256, format, args);
  va_end(args);
  return result < 0 ? u"<error>" : buffer;
}

TEST(Format, ConversionsAndSizes) {
  const int32_t minusFive = -5;
  EXPECT_EQ(Narrow("%d|%5s|%-3c|%x|%08.3f", 42, "ab", 'z', 255u, 3.14159), "42|   ab|z  |ff|0003.142");
  // The argument is an int32_t because long has 64 bits on 64-bit Linux, which is not what this
  // 'l' reads.
  EXPECT_EQ(Narrow("%ld %lu %lx", minusFive, 7u, 0xABCDu), "-5 7 abcd");  // 'l' is 32 bits
  EXPECT_EQ(Narrow("%I64d %lld %I64X", 1ll << 40, -(1ll << 40), 0xFFFFFFFFFFull),
            "1099511627776 -1099511627776 FFFFFFFFFF");
  // 2^33 does not fit in 32 bits, so the full number shows that %Iu reads 64.
  EXPECT_EQ(Narrow("%Iu %zu", size_t{1} << 33, size_t{9}), "8589934592 9");
  // The values are cut to their size: 70000 - 65536 = 4464 and 300 - 256 = 44.
  EXPECT_EQ(Narrow("%hd %hhu", 70000, 300), "4464 44");
  // In a narrow format %S and %C take wide text and write it as code page 932.
  EXPECT_EQ(Narrow("%S|%ls|%hs|%C", u"日本", u"x", "y", u'語'), "\x93\xfa\x96\x7b|x|y|\x8c\xea");
  // A '*' takes its number from the arguments: width 4 for 7, left-aligned width 3 for 8, one
  // character of "xyz".
  EXPECT_EQ(Narrow("%.2s|%*d|%-*d|%.*s", "abcdef", 4, 7, 3, 8, 1, "xyz"), "ab|   7|8  |x");
  EXPECT_EQ(Narrow("%s", static_cast<const char*>(nullptr)), "(null)");
  // Pointers print as 16 upper-case digits with no "0x".
  EXPECT_EQ(Narrow("%p", reinterpret_cast<void*>(0x12ab)), "00000000000012AB");
  EXPECT_EQ(Narrow("100%%"), "100%");
  int written = 0;
  EXPECT_EQ(Narrow("a%n", &written), "<error>");
  EXPECT_EQ(Narrow("%"), "<error>");
  // In a wide format %s and %c take wide text, while %S, %hs and %C take narrow text, decoded from
  // 932.
  EXPECT_EQ(Wide(u"%s|%ls|%S|%hs|%c|%C|%d", u"日本", u"w", "\x8c\xea", "n", u'語', 'c', -3),
            u"日本|w|語|n|語|c|-3");
  // 2.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 2.2.
  EXPECT_EQ(Wide(u"%5.1f|%I64u|%02X", 2.25, 1ull << 40, 10u), u"  2.2|1099511627776|0A");
  EXPECT_EQ(Wide(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
}

// '_' is 0x5F, between 'Z' (0x5A) and 'a' (0x61). Folding to lower case puts it before 'a';
// folding to upper case would put it after 'A' and turn the "_a" row around.
TEST(CrtString, CaseInsensitiveComparesFoldToLowerCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0}, {"abc", "abd", -1}, {"_a", "Ab", -1},  // '_' sorts before the lower-case letters
      {"a", "", 1},      {"Zz", "zZ", 0},
  };
  // Only the sign is compared, since the size of a nonzero result is not what these rows are
  // about.
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(_stricmp(c.a, c.b)), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(sign(_mbsicmp(c.a, c.b)), c.sign) << c.a << " " << c.b;
    const std::u16string a(c.a, c.a + std::strlen(c.a));
    const std::u16string b(c.b, c.b + std::strlen(c.b));
    EXPECT_EQ(sign(_wcsicmp(a.c_str(), b.c_str())), c.sign) << c.a << " " << c.b;
  }
  EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
  // The result is the plain difference, 0xC0 - 0xE0 = -32, which shows the letters were compared
  // unfolded.
  EXPECT_EQ(_wcsicmp(u"À", u"à"), u'À' - u'à');  // only 'A'-'Z' fold
  // Code page 932: full-width capitals fold, trail bytes are never folded.
  EXPECT_EQ(_mbsicmp("\x82\x60\x82\x61", "\x82\x81\x82\x82"), 0);  // ＡＢ and ａｂ
  // Full-width letters lie 0x21 apart (0x8260 and 0x8281), so adding the ASCII distance 0x20 gives
  // 0x8280, which must not match.
  EXPECT_NE(_mbsicmp("\x82\x60", "\x82\x80"), 0);
  EXPECT_NE(_mbsicmp("\x95\x5a", "\x95\x7a"), 0);  // trail bytes 'Z' and 'z' differ
  EXPECT_TRUE(_ismbcupper('Q'));
  EXPECT_TRUE(_ismbcupper(0x8260));
  EXPECT_FALSE(_ismbcupper('q'));
  EXPECT_FALSE(_ismbcupper(0xFFFFFFC1u));  // a sign-extended byte
}

TEST(CrtString, Utf16Functions) {
  char16_t buffer[8];
  EXPECT_EQ(wcslen(u"日本語"), 3u);
  EXPECT_EQ(std::u16string(wcscpy(buffer, u"abc")), u"abc");
  // Two characters are copied and the rest of the five are filled with NULs.
  wcsncpy(buffer, u"xy", 5);
  EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"xy\0\0\0", 5));
  EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
  EXPECT_GT(wcscmp(u"\xFF00", u"a"), 0);  // units compare unsigned
  EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
  const char16_t* text = u"a/b/c";
  EXPECT_EQ(wcschr(text, u'/'), text + 1);
  EXPECT_EQ(wcsrchr(text, u'/'), text + 3);
  // The terminator counts as part of the string, so searching for it finds position 5.
  EXPECT_EQ(wcschr(text, u'\0'), text + 5);
  EXPECT_EQ(wcschr(text, u'z'), nullptr);
  EXPECT_EQ(wcsstr(text, u"b/c"), text + 2);
  EXPECT_EQ(wcsstr(text, u""), text);
  EXPECT_EQ(wcsstr(text, u"cd"), nullptr);
  EXPECT_EQ(towlower(u'Q'), u'q');
  EXPECT_EQ(towupper(u'q'), u'Q');
  // Full-width letters stay as they are here, unlike in _mbsicmp.
  EXPECT_EQ(towlower(u'Ａ'), u'Ａ');
}

TEST(CrtString, NumberParsing) {
  char16_t* end = nullptr;
  const char16_t* text = u"  42xyz";
  EXPECT_EQ(wcstol(text, &end, 10), 42);
  // Two spaces and two digits are consumed; end points at the 'x'.
  EXPECT_EQ(end, text + 4);
  // Base 0 reads the base from the prefix: "0x" is hexadecimal, a leading 0 octal, so "017" is 15.
  EXPECT_EQ(wcstol(u"0x1F", nullptr, 0), 31);
  EXPECT_EQ(wcstol(u"017", nullptr, 0), 15);
  // The limits are those of a 32-bit long, and a number beyond them stops at the nearest one.
  EXPECT_EQ(wcstol(u"99999999999", nullptr, 10), INT32_MAX);
  EXPECT_EQ(wcstol(u"-99999999999", nullptr, 10), INT32_MIN);
  // The same value for two reasons: -1 wraps to it, while 4294967296 is one too large and is held
  // at the maximum.
  EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(wcstoul(u"4294967296", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(wcstoul(u"ff", nullptr, 16), 255u);
  const char16_t* number = u"3.5e2日";
  EXPECT_DOUBLE_EQ(wcstod(number, &end), 350.0);
  // "3.5e2" is five units long; parsing stops at the character behind it.
  EXPECT_EQ(end, number + 5);
  EXPECT_EQ(wcstod(u"日", &end), 0.0);
  EXPECT_EQ(_wtoi(u"-17abc"), -17);
  EXPECT_EQ(_wtoi(u"abc"), 0);
}

TEST(Crt, RandIsTheWindowsGenerator) {
  srand(1);
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169};
  std::vector<int> drawn;
  for (size_t i = 0; i < expected.size(); ++i) drawn.push_back(rand());
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(RAND_MAX, 32767);
  int first = -1;
  // 41 is also the first number after srand(1), so a new thread behaves as if seeded with 1,
  // whatever this thread has drawn.
  std::thread([&] { first = rand(); }).join();  // every thread starts unseeded
  EXPECT_EQ(first, 41);
}

// 10 * 3 / 4 = 7.5 gives 8, and 5 * -3 / 2 = -7.5 gives -8. Division by zero and a result beyond
// int both give -1. The last row passes only if the product is held in more than 32 bits.
TEST(Crt, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, result;
  } cases[] = {
      {10, 3, 4, 8},
      {-10, 3, 4, -8},
      {5, -3, 2, -8},
      {9, 96, 72, 12},
      {1, 1, 0, -1},
      {INT_MAX, 2, 1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(CrtPath, SplitAndMakePaths) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\dir\\sub\\name.ext.txt", "C:", "\\dir\\sub\\", "name.ext", ".txt"},
      {"name", "", "", "name", ""},
      {"a/b.c/d", "", "a/b.c/", "d", ""},
      {".\\.hidden", "", ".\\", "", ".hidden"},
      {"\x95\x5c\\a.b", "", "\x95\x5c\\", "a", ".b"},  // 表\a.b: the trail byte 0x5C is no separator
      {"\x95\x5c", "", "", "\x95\x5c", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, name, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
    char joined[_MAX_PATH];
    // The parts keep their colon, separators and dot, so joining them must give the input back
    // with nothing doubled.
    _makepath(joined, drive, dir, name, ext);
    EXPECT_STREQ(joined, c.path);
  }
  char path[_MAX_PATH];
  // Bare parts get what is missing: the colon, the backslash and the dot.
  _makepath(path, "c", "dir", "name", "ext");
  EXPECT_STREQ(path, "c:dir\\name.ext");
  _makepath(path, nullptr, "\x95\x5c", "n",
            nullptr);  // a folder ending in a trail byte 0x5C gets its separator
  EXPECT_STREQ(path, "\x95\x5c\\n");
  // Null outputs are skipped, so a caller can ask for the extension alone.
  _splitpath("x.y", nullptr, nullptr, nullptr, path);
  EXPECT_STREQ(path, ".y");
}

TEST(CrtPath, FullPathOfTheRoot) {
  ScratchFolder scratch;
  char path[_MAX_PATH];
  // The layer shows a Linux path as one on drive C: with backslashes, and relative names resolve
  // against the scratch folder.
  std::string expected = "C:" + scratch.Path().string() + "\\data";
  for (char& c : expected) c = c == '/' ? '\\' : c;
  ASSERT_NE(_fullpath(path, "data", sizeof path), nullptr);
  EXPECT_EQ(std::string(path), expected);
  // Four bytes cannot hold the result, so the call returns null.
  EXPECT_EQ(_fullpath(path, "data", 4), nullptr);
  // With a null buffer the function allocates the result, which the caller frees. The ".." is
  // folded away and the closing backslash stays.
  char* allocated = _fullpath(nullptr, "data\\..\\data\\", 0);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::string(allocated), expected + "\\");
  std::free(allocated);
}

}  // namespace
