/*
 * Exercises bounded string helpers for narrow text and for text of 16-bit units: copying,
 * appending, formatting, joining paths, skipping, prefix matching, converting and time stamps.
 * Many tests run a table of inputs through one helper, then compare the text, the return value and
 * the elements just behind the buffer. Bad input is expected to raise an assertion, so a test
 * first announces the assertion text with testsupport::ExpectAssert and makes the offending call
 * afterwards. The time stamp tests extend the common fixture with a fixed clock, which turns the
 * expected texts into constants.
 */
#include "AssertRecorder.h"
#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include "FixedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using namespace qvk;

// A buffer with guard bytes behind the usable part, to catch writes past it.
template <class T, size_t N>
struct Guarded {
  // With N = 8 the usable part is buf[0] to buf[7] and the guard is buf[8] to buf[11]. sizeof buf
  // counts the guard too, so tests pass the size as a number of their own.
  T buf[N + 4];
  // The usable part is filled as well, so a missing terminator shows up instead of being hidden by
  // zeroed memory.
  Guarded() { std::fill(std::begin(buf), std::end(buf), static_cast<T>('X')); }
  bool GuardIntact() const {
    // Overwriting is noticed by a changed value, so texts used with the guard should not contain
    // an 'X'.
    return buf[N] == 'X' && buf[N + 1] == 'X' && buf[N + 2] == 'X' && buf[N + 3] == 'X';
  }
};

class GNStrTest : public ::testing::Test {
 protected:
  // Set before each test, so options changed by one test do not carry over to the next.
  void SetUp() override { NSetAssertOptions(11); }
};

// The count includes the terminator: "abcdef" with 4 leaves three characters, and with 1 leaves
// room for the terminator alone.
TEST_F(GNStrTest, CopyCutsToTheBufferAndAlwaysTerminates) {
  struct Case {
    const char* src;
    size_t cch;
    const char* out;
  } cases[] = {
      {"abcdef", 4, "abc"}, {"abcdef", 1, ""}, {"abc", 4, "abc"},  // exactly full
      {"abcd", 4, "abc"},                                          // one over
      {"", 4, ""},          {"ab", 8, "ab"},
  };
  for (const Case& c : cases) {
    Guarded<char, 8> g;
    // Keeps the later read of g.buf[c.cch] inside the array: at 8 it reads the first guard
    // element. A larger count in a new row stops the test here.
    ASSERT_LE(c.cch, 8u);
    EXPECT_EQ(NStrCopy(g.buf, c.src, c.cch), g.buf);
    EXPECT_STREQ(g.buf, c.out) << c.src << " / " << c.cch;
    // For counts below 8 this element lies inside the usable part, where GuardIntact would not
    // look.
    EXPECT_EQ(g.buf[c.cch], 'X') << "wrote past the count";
  }
}

TEST_F(GNStrTest, CopyOfBadArgumentsWritesNothingOutside) {
  // One announcement for each of the three calls below: null source, zero count and null
  // destination.
  testsupport::ExpectAssert("Bas_GNStr.cpp: pSrc != 0");
  testsupport::ExpectAssert("Bas_GNStr.cpp: cchMaxCount > 0");
  testsupport::ExpectAssert("Bas_GNStr.cpp: pDst != 0");
  char buf[4] = {'X', 'X', 'X', 'X'};
  NStrCopy(buf, nullptr, sizeof buf);
  EXPECT_STREQ(buf, "");
  // The null source has just put a terminator here. The 'X' is restored so that a write by the
  // next call can be seen.
  buf[0] = 'X';
  NStrCopy(buf, "abc", 0);
  // A count of 0 has no room even for a terminator, so the buffer must stay as it was.
  EXPECT_EQ(buf[0], 'X');
  EXPECT_EQ(NStrCopy(nullptr, "abc", 4), nullptr);
}

TEST_F(GNStrTest, WideCopyCountsSixteenBitUnits) {
  Guarded<char16_t, 8> g;
  // 3 means three units, which is six bytes: two characters and the terminator.
  NStrCopyW(g.buf, u"\u3042\u3044\u3046\u3048", 3);
  // Building a std::u16string from the pointer reads up to the first zero unit, so this also
  // checks the terminator. EXPECT_STREQ has no form for char16_t.
  EXPECT_EQ(std::u16string(g.buf), u"\u3042\u3044");
  EXPECT_EQ(g.buf[3], u'X');
  NStrCopyW(g.buf, u"abc", 4);
  EXPECT_EQ(std::u16string(g.buf), u"abc");
}

TEST_F(GNStrTest, CopyNTakesTheSmallerOfCountAndBuffer) {
  // Of the three NStrCopyN calls, the one with count 6 and buffer 4 breaks this condition; 3 and 5
  // are below 8.
  testsupport::ExpectAssert("Bas_GNStr.cpp: cchCount < cchMaxCount");
  char buf[8];
  // Here the count leaves out the terminator: 3 gives three characters, where NStrCopy with 3
  // would give two.
  EXPECT_STREQ(NStrCopyN(buf, sizeof buf, "abcdef", 3), "abc");
  EXPECT_STREQ(NStrCopyN(buf, 4, "abcdef", 6), "abc");  // reported, and still cut to the buffer
  EXPECT_STREQ(NStrCopyN(buf, sizeof buf, "ab", 5), "ab");

  Guarded<char, 4> g;
  StrCopyN(g.buf, 4, "abcdef", 100);
  EXPECT_STREQ(g.buf, "abc");
  EXPECT_TRUE(g.GuardIntact());
  // Unlike NStrCopy, a null source gives an empty text here with no assertion announced.
  StrCopyN(g.buf, 4, nullptr, 100);
  EXPECT_STREQ(g.buf, "");
}

TEST_F(GNStrTest, CopyPathKeeps259Characters) {
  const std::string longPath(300, 'p');
  // CopyPath is given no size, so it relies on the destination having MAX_PATH (260) elements: 259
  // characters and the terminator.
  Guarded<char, MAX_PATH> g;
  CopyPath(g.buf, longPath.c_str());
  EXPECT_EQ(std::strlen(g.buf), 259u);
  EXPECT_TRUE(g.GuardIntact());
  CopyPath(g.buf, nullptr);
  EXPECT_STREQ(g.buf, "");
}

TEST_F(GNStrTest, AppendStopsAtTheBuffer) {
  // cch is the size of the whole destination, not the room left. For "ab" + "cdefgh" with 8, seven
  // characters fit, so five are appended. With 1, even the text already there is cut away.
  struct Case {
    const char* dst;
    const char* src;
    size_t cch;
    const char* out;
  } cases[] = {
      {"abcdefg", "x", 8, "abcdefg"}, {"ab", "cdefgh", 8, "abcdefg"}, {"ab", "cd", 8, "abcd"},
      {"abc", "def", 1, ""},          {"", "abc", 3, "ab"},
  };
  for (const Case& c : cases) {
    Guarded<char, 8> g;
    std::strcpy(g.buf, c.dst);
    EXPECT_STREQ(NStrCat(g.buf, c.src, c.cch), c.out) << c.dst << " + " << c.src << " / " << c.cch;
    EXPECT_TRUE(g.GuardIntact());
  }
  // a destination without a terminator in its first cchMaxCount-1 characters
  Guarded<char, 8> g;
  // No zero follows either, because the guard holds 'X'. The search for the end has to stop at
  // index 7, where the terminator replaces the 'h'.
  std::memcpy(g.buf, "abcdefgh", 8);
  EXPECT_STREQ(NStrCat(g.buf, "xyz", 8), "abcdefg");
}

TEST_F(GNStrTest, PrintCutsAtTheBufferBoundary) {
  // The result is the number of characters stored, not the length the full text would need as with
  // snprintf: "abcdef" into 5 gives 4, not 6.
  struct Case {
    const char* arg;
    size_t cch;
    const char* out;
    int result;
  } cases[] = {
      {"abc", 5, "abc", 3},      // fits
      {"abcd", 5, "abcd", 4},    // exactly full with its terminator
      {"abcde", 5, "abcd", 4},   // one over: exactly cchMax characters
      {"abcdef", 5, "abcd", 4},  // longer
      {"", 1, "", 0},           {"a", 1, "", 0},
  };
  for (const Case& c : cases) {
    Guarded<char, 5> g;
    EXPECT_EQ(NSPrintf(g.buf, c.cch, "%s", c.arg), c.result) << c.arg;
    EXPECT_STREQ(g.buf, c.out) << c.arg;
    EXPECT_EQ(g.buf[c.cch], 'X');
  }
  char one = 'X';
  // With size 0 nothing is written, not even a terminator, and the result is 0.
  EXPECT_EQ(NSPrintf(&one, 0, "%s", "abc"), 0);
  EXPECT_EQ(one, 'X');
}

TEST_F(GNStrTest, DoubleByteCharacterCutAtTheEndKeepsItsLeadByte) {
  // Counts are bytes: a cut may leave a lone lead byte, always terminated.
  const char* text = "\x82\xa0\x82\xa2";  // two double-byte characters
  char buf[4];
  // Four bytes leave three for text: the first character 82 A0 and the lead byte 82 of the second.
  NStrCopy(buf, text, sizeof buf);
  EXPECT_STREQ(buf, "\x82\xa0\x82");
  EXPECT_EQ(NSPrintf(buf, sizeof buf, "%s", text), 3);
  EXPECT_STREQ(buf, "\x82\xa0\x82");
  // Two bytes of text end exactly between the characters, so no half character remains.
  NStrCopy(buf, text, 3);
  EXPECT_STREQ(buf, "\x82\xa0");
  // the half character converts without running past the text
  NStrCopy(buf, text, sizeof buf);
  const std::u16string wide = NToWString(buf);
  EXPECT_EQ(wide.substr(0, 1), u"\u3042");
  // What the lone lead byte turns into is left open: it may add one unit or none.
  EXPECT_LE(wide.size(), 2u);
}

TEST_F(GNStrTest, WidePrintConversions) {
  struct Case {
    const char16_t* out;
    // A lambda without captures converts to a plain function pointer. Each row needs its own call
    // because the number and types of the variable arguments differ.
    int (*print)(char16_t* buf, size_t cch);
  } cases[] = {
      {u"a=\u3042b", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"a=%sb", u"\u3042"); }},
      {u"\u3042\u3044", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%S", "\x82\xa0\x82\xa2"); }},
      {u"x\u3042", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"x%hs", "\x82\xa0"); }},
      {u"wide", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%ls", u"wide"); }},
      {u"-5 42", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%d %u", -5, 42u); }},
      {u"000000FF ff", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%08X %x", 255u, 255u); }},
      {u"09/02/03", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%02d/%02d/%02d", 9, 2, 3); }},
      {u"Z 100%", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%c 100%%", u'Z'); }},
      {u"3.142", [](char16_t* b, size_t n) { return NSPrintfW(b, n, u"%.3f", 3.14159); }},
  };
  for (const Case& c : cases) {
    char16_t buf[32];
    const int n = c.print(buf, 32);
    EXPECT_EQ(std::u16string(buf), c.out);
    EXPECT_EQ(n, static_cast<int>(std::u16string(c.out).size()));
  }
}

TEST_F(GNStrTest, WidePrintCutsLikeTheNarrowOne) {
  // With N = 5 the element at index 5 is the first guard element, so a terminator placed behind
  // the fourth character's successor would be caught.
  Guarded<char16_t, 5> g;
  EXPECT_EQ(NSPrintfW(g.buf, 5, u"%s", u"abcde"), 4);
  EXPECT_EQ(std::u16string(g.buf), u"abcd");
  EXPECT_EQ(g.buf[5], u'X');
  EXPECT_EQ(NSPrintfW(g.buf, 5, u"%s", u"abcd"), 4);
  EXPECT_EQ(std::u16string(g.buf), u"abcd");
}

TEST_F(GNStrTest, FixedSizeFormats) {
  const std::string s63(63, 'a'), s64(64, 'b');
  char buf64[64];
  // The size is not passed at the call. 63 characters and the terminator fill the buffer exactly,
  // and a text of 64 loses its last character.
  EXPECT_EQ(NFormat64(buf64, "%s", s63.c_str()), 63);
  EXPECT_EQ(std::string(buf64), s63);
  EXPECT_EQ(NFormat64(buf64, "%s", s64.c_str()), 63);
  EXPECT_EQ(std::string(buf64), s64.substr(0, 63));
  EXPECT_EQ(NFormat64(buf64, "%d.%d.%d.%d", 192, 168, 0, 1), 11);

  char buf256[256];
  EXPECT_EQ(FormatBuf256(buf256, "%s", std::string(300, 'c').c_str()), 255);
  EXPECT_EQ(std::strlen(buf256), 255u);
  char buf260[MAX_PATH];
  // "data\" takes five of the 259 characters, so 254 of the 300 'd' remain.
  EXPECT_EQ(FormatPath260(buf260, "%s\\%s", "data", std::string(300, 'd').c_str()), 259);
  EXPECT_EQ(std::strlen(buf260), 259u);
  EXPECT_EQ(FormatPath260(buf260, "%s\\%s", "data", "a.txt"), 10);

  EXPECT_EQ(FormatStdString("%d-%s", 7, "x"), "7-x");
  // The returned string is bounded too: at most 2047 characters come back from 5000.
  EXPECT_EQ(FormatStdString("%s", std::string(5000, 'e').c_str()).size(), 2047u);
}

TEST_F(GNStrTest, MakePath) {
  // A separator is added unless the folder already ends in one or is empty. A file name that
  // starts with a separator, ".\" or a drive is used as it stands and the folder is dropped.
  struct Case {
    const char* folder;
    const char* file;
    const char* out;
    bool result;
  } cases[] = {
      {"data\\", "a.txt", "data\\a.txt", true},
      {"data", "a.txt", "data\\a.txt", true},
      {"data/", "a.txt", "data/a.txt", true},
      {"data", ".\\a.txt", ".\\a.txt", true},
      {"data", "\\a.txt", "\\a.txt", true},
      {"data", "/a.txt", "/a.txt", true},
      {"data", "c:\\a.txt", "c:\\a.txt", true},
      {"data", ".", "data\\.", true},  // one character: joined
      {"", "a.txt", "a.txt", true},
      // the trail byte 0x5C of a double-byte character is no separator
      {"data\x95\x5c", "a.txt", "data\x95\x5c\\a.txt", true},
      {"\x95\x5c\\", "a.txt", "\x95\x5c\\a.txt", true},
  };
  for (const Case& c : cases) {
    char buf[MAX_PATH];
    EXPECT_EQ(NMakePath(buf, sizeof buf, c.folder, c.file), c.result) << c.folder << " + " << c.file;
    EXPECT_STREQ(buf, c.out) << c.folder << " + " << c.file;
  }
  EXPECT_EQ(NMakePathString("data", "b.bin"), "data\\b.bin");
}

TEST_F(GNStrTest, MakePathThatDoesNotFit) {
  testsupport::ExpectAssert("Bas_GNStr.cpp: 0", 3);
  Guarded<char, 10> g;
  EXPECT_FALSE(NMakePath(g.buf, 10, "folder", "file.txt"));
  // "folder\" takes seven of the nine characters, leaving two for the file name. The buffer holds
  // this cut text although the result is false.
  EXPECT_STREQ(g.buf, "folder\\fi");
  EXPECT_TRUE(g.GuardIntact());
  // exactly fitting
  EXPECT_TRUE(NMakePath(g.buf, 10, "abcd", "efgh"));
  EXPECT_STREQ(g.buf, "abcd\\efgh");
  // a file name taken as it stands is cut without a false result
  EXPECT_TRUE(NMakePath(g.buf, 4, "x", "./abcdef"));
  EXPECT_STREQ(g.buf, "./a");
  // bad arguments write nothing
  std::strcpy(g.buf, "keep");
  EXPECT_FALSE(NMakePath(g.buf, 10, nullptr, "a"));
  EXPECT_FALSE(NMakePath(g.buf, 10, "a", nullptr));
  EXPECT_FALSE(NMakePath(g.buf, 0, "a", "b"));
  EXPECT_STREQ(g.buf, "keep");
  // The string form returns the cut text, with no flag to tell that 46 characters of the 305 were
  // lost.
  EXPECT_EQ(NMakePathString("data", std::string(300, 'f').c_str()).size(), 259u);
}

TEST_F(GNStrTest, Skipping) {
  testsupport::ExpectAssert("Bas_GNStr.cpp: nptr != 0");
  const char* s = "key=value";
  EXPECT_STREQ(NStrSkipPast(s, '='), "value");
  EXPECT_STREQ(NStrSkipPast(s, '#'), "");
  // When the character is not found the result points at the terminator, nine characters in, and
  // not to null, so it can be passed on to another skip call.
  EXPECT_EQ(NStrSkipPast(s, '#'), s + 9);
  const char* empty = "";
  EXPECT_EQ(NStrSkipPast(empty, 'a'), empty);
  EXPECT_STREQ(NStrSkip("   x y", ' '), "x y");
  EXPECT_STREQ(NStrSkip("x", ' '), "x");
  EXPECT_STREQ(NStrSkip("   ", ' '), "");

  const char16_t* w = u"/say  hello";
  EXPECT_EQ(std::u16string(NStrSkipPastW(w, u' ')), u" hello");
  // NStrSkipPastW steps over the first space only; NStrSkipW then removes the second one.
  EXPECT_EQ(std::u16string(NStrSkipW(NStrSkipPastW(w, u' '), u' ')), u"hello");
  // The earliest match in the text counts, not the order within the set: the comma is found first
  // although ';' is listed first.
  EXPECT_EQ(std::u16string(NStrSkipPastAnyW(u"ab,c;d", u";,")), u"c;d");
  EXPECT_EQ(std::u16string(NStrSkipPastAnyW(u"abc", u";,")), u"");
  EXPECT_EQ(std::u16string(NStrSkipAnyW(u" \t x", u" \t")), u"x");
  EXPECT_EQ(std::u16string(NStrSkipAnyW(u"  x", u"")), u"  x");
  EXPECT_EQ(NStrSkipPast(nullptr, 'a'), nullptr);
}

TEST_F(GNStrTest, MatchPrefixIgnoringCase) {
  testsupport::ExpectAssert("Bas_GNStr.cpp: string1 != 0");
  // The result is the length of s2 when s1 begins with it, and -1 otherwise. Swapping the
  // arguments matters: "Hello" with "he" gives 2, "he" with "hello" gives -1.
  struct Case {
    const char16_t* s1;
    const char16_t* s2;
    int result;
  } cases[] = {
      {u"Hello", u"he", 2},        {u"he", u"hello", -1}, {u"abc", u"", 0},
      {u"abc", u"ABC", 3},         {u"abc", u"abd", -1},  {u"", u"a", -1},
      {u"\u3042x", u"\u3042X", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(NStrMatchPrefixIW(c.s1, c.s2), c.result);
  EXPECT_EQ(NStrMatchPrefixIW(nullptr, u"a"), -1);
}

TEST_F(GNStrTest, Conversions) {
  // The literal is split because a hex escape takes all hex digits that follow, and a, b and c are
  // such digits.
  EXPECT_EQ(NToWString("\x82\xa0"
                       "abc\x87\x40"),
            u"\u3042abc\u2460");
  EXPECT_EQ(NToWString(std::string("\xb1")), u"\uff71");  // half-width kana
  EXPECT_EQ(NToString(u"\u3042abc\u2460"),
            "\x82\xa0"
            "abc\x87\x40");
  // Windows code page 932 pairs the bytes 81 60 with U+FF5E, while other Shift_JIS tables use
  // U+301C.
  EXPECT_EQ(NToString(std::u16string(u"\uff5e")), "\x81\x60");
  EXPECT_EQ(NUtf8ToWString("\xe3\x81\x82z"), u"\u3042z");
  EXPECT_EQ(NToWString(static_cast<const char*>(nullptr)), u"");
  EXPECT_EQ(NToString(static_cast<const char16_t*>(nullptr)), "");
  const std::string longText(5000, 'q');
  // Conversion has no fixed limit like the 2047 of FormatStdString; 5000 characters pass through
  // whole.
  EXPECT_EQ(NToWString(longText).size(), 5000u);
}

// Inherits SetUp from GNStrTest. The clock is a member, so it is in place before the test body
// runs and is destroyed with the fixture.
class TimeStampTest : public GNStrTest {
 protected:
  // The third SYSTEMTIME field is the day of the week, so the day of the month is the 3 after it.
  FixedClock clock{SYSTEMTIME{2009, 2, 0, 3, 4, 5, 6, 789}};
};

TEST_F(TimeStampTest, LocalTimeInBothForms) {
  char buf[32];
  // The local text shows hour 04 and the UTC test below also expects 4, so both hold together only
  // with a zero offset between the two.
  EXPECT_STREQ(NGetTimeStampText(buf, sizeof buf, false), "09/02/03 04:05:06");
  EXPECT_STREQ(NGetTimeStampText(buf, sizeof buf, true), "090203_040506");
  char16_t wbuf[32];
  EXPECT_EQ(std::u16string(NGetTimeStampTextW(wbuf, 32, false)), u"09/02/03 04:05:06");
  EXPECT_EQ(std::u16string(NGetTimeStampTextW(wbuf, 32, true)), u"090203_040506");
  // cut to the buffer
  EXPECT_STREQ(NGetTimeStampText(buf, 6, false), "09/02");
}

TEST_F(TimeStampTest, SystemFileTimeIsTheCurrentUtcTime) {
  FILETIME ft;
  // Stops the test on failure, since ft would otherwise be converted without having been filled.
  ASSERT_TRUE(NGetSystemFileTime(&ft));
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wYear, 2009);
  EXPECT_EQ(st.wMonth, 2);
  EXPECT_EQ(st.wDay, 3);
  EXPECT_EQ(st.wHour, 4);
  EXPECT_EQ(st.wSecond, 6);
  EXPECT_FALSE(NGetSystemFileTime(nullptr));
}

}  // namespace
