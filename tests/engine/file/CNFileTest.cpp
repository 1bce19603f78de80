/*
 * Checks file access by comparing raw bytes on disk with what CNFile reads or writes. The tests
 * put a scratch folder in place first, write the input there and open it by relative name, so the
 * folder has to exist before the first open. Written files are closed before their bytes are
 * compared. Tests that inspect a file's start move the position first and expect it unchanged
 * afterwards. The last tests cover the free functions for sizes, times, deletion, folders and
 * empty strings.
 */
#include <Sys_CNFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../support/ScratchFolder.h"

namespace {

using qvk::CNFile;

// Gives the characters' bytes in memory order, without a byte order mark.
std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(CNFile, OpensKeepNullWhileClosed) {
  ScratchFolder scratch;
  CNFile file;
  // A failed open leaves a null handle, not the INVALID_HANDLE_VALUE that CreateFile returns, and
  // keeps the system's error code for the caller.
  EXPECT_FALSE(file.OpenRead("missing.txt"));
  EXPECT_EQ(file.GetHandle(), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  scratch.Write("a.txt", "abc");
  ASSERT_TRUE(file.OpenReadWrite("a.txt", true, false));  // existing content kept
  EXPECT_EQ(file.GetSize(nullptr), 3u);
  // Opening on an object that is already open closes the old file and goes on with the new one.
  ASSERT_TRUE(file.OpenReadWrite("b.txt", false, false));  // created; a.txt closed first
  EXPECT_EQ(file.GetSize(nullptr), 0u);
  ASSERT_TRUE(file.OpenWrite("a.txt", true));  // emptied
  file.Close();
  EXPECT_EQ(scratch.Read("a.txt"), "");
  EXPECT_TRUE(scratch.Exists("b.txt"));
  EXPECT_FALSE(file.OpenWrite("nofolder\\c.txt", false));
  EXPECT_EQ(file.GetHandle(), nullptr);
}

// A CR already in the text is not recognised, so "r\r\n" comes out with two CRs.
TEST(CNFile, WriteTextTurnsEveryLfIntoCrLf) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"a\nb", "a\r\nb"}, {"", ""}, {"\n", "\r\n"}, {"x\n\ny\n", "x\r\n\r\ny\r\n"}, {"r\r\n", "r\r\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    CNFile file;
    ASSERT_TRUE(file.OpenWrite("t.txt", false));
    // The result counts the bytes written, added CRs included: "a\nb" gives 4, and the wide
    // version gives 8.
    EXPECT_EQ(file.WriteText(c.text), static_cast<int>(c.bytes.size())) << c.text;
    ASSERT_TRUE(file.OpenWrite("w.txt", false));
    // Widening char by char is enough because the texts are plain ASCII.
    const std::u16string wide(c.text, c.text + std::strlen(c.text));
    EXPECT_EQ(file.WriteTextW(wide.c_str()), static_cast<int>(c.bytes.size() * 2)) << c.text;
    file.Close();
    EXPECT_EQ(scratch.Read("t.txt"), c.bytes);
    EXPECT_EQ(scratch.Read("w.txt"), Utf16Bytes(std::u16string(c.bytes.begin(), c.bytes.end())));
  }
  CNFile readOnly;
  ScratchFolder scratch;
  scratch.Write("r.txt", "x");
  ASSERT_TRUE(readOnly.OpenRead("r.txt"));
  // The file is open for reading only, so the write fails and returns -1.
  EXPECT_EQ(readOnly.WriteText("a\nb"), -1);
}

// Every line ReadLineW gives for the file, with "+" marking a cut piece.
std::vector<std::u16string> Lines(const std::u16string& content, int capacity) {
  ScratchFolder scratch;
  scratch.Write("lines.txt", Utf16Bytes(content));
  CNFile file;
  EXPECT_TRUE(file.OpenRead("lines.txt"));
  std::vector<std::u16string> lines;
  // The capacity includes the terminating zero: a buffer of 4 holds pieces of 3 characters.
  std::vector<char16_t> buffer(static_cast<size_t>(capacity));
  bool cut = false;
  while (const char16_t* line = file.ReadLineW(buffer.data(), capacity, &cut)) {
    // The buffer is used again for the next line, so the text is copied out first.
    lines.push_back(std::u16string(line) + (cut ? u"+" : u""));
    // Stops a reader that fails to reach the end of the file.
    if (lines.size() > 20) break;
  }
  return lines;
}

TEST(CNFile, ReadLineWReturnsLinesAndPieces) {
  using L = std::vector<std::u16string>;
  // A line break at the very end of the file adds no empty last line, so both contents give the
  // same two lines.
  EXPECT_EQ(Lines(u"ab\r\ncd", 16), (L{u"ab", u"cd"}));
  EXPECT_EQ(Lines(u"ab\r\ncd\r\n", 16), (L{u"ab", u"cd"}));
  // Seven characters in pieces of 3 come out as 3, 3 and 1. The last piece ends at the line break
  // and is not marked as cut.
  EXPECT_EQ(Lines(u"abcdefg\r\nh", 4), (L{u"abc+", u"def+", u"g", u"h"}));
  EXPECT_EQ(Lines(u"abc\r\nd", 4),
            (L{u"abc+", u"", u"d"}));                // the CR after a full buffer ends an empty piece
  EXPECT_EQ(Lines(u"a\nb\r\n", 16), (L{u"a\nb"}));   // a LF alone ends nothing
  EXPECT_EQ(Lines(u"a\rbc", 16), (L{u"a", u"bc"}));  // a lone CR keeps the next character
  EXPECT_EQ(Lines(u"\r\n\r\nx", 16), (L{u"", u"", u"x"}));
  EXPECT_EQ(Lines(u"", 16), L{});
  EXPECT_EQ(Lines(u"日本語\r\n", 16), (L{u"日本語"}));
  // With a capacity of 4096 a piece holds 4095 characters, which leaves 5000 - 4095 = 905 for the
  // second.
  std::u16string longLine(5000, u'x');
  const L pieces = Lines(longLine + u"\r\nend", 4096);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], std::u16string(4095, u'x') + u"+");
  EXPECT_EQ(pieces[1], std::u16string(905, u'x'));
  EXPECT_EQ(pieces[2], u"end");
}

TEST(CNFile, ByteOrderMarks) {
  struct Case {
    // The first literal is split because a hex escape would otherwise take the following "a" as
    // another digit.
    std::string bytes;
    int result;
  } cases[] = {{"\xff\xfe"
                "a\0",
                1},
               {"\xfe\xff\0a", 2},
               {"ab", 0},
               {"a", -1},
               {"", -1}};
  for (const Case& c : cases) {
    ScratchFolder scratch;
    scratch.Write("b.txt", c.bytes + "tail");
    // Inputs shorter than a mark are written again without the tail, so that the file really has
    // fewer than two bytes and gives -1.
    if (c.bytes.size() < 2) scratch.Write("b.txt", c.bytes);
    CNFile file;
    ASSERT_TRUE(file.OpenRead("b.txt"));
    // Starting part of the way in shows that ReadBOM goes to the start of the file by itself.
    file.Seek(static_cast<LONG>(c.bytes.size() / 2), nullptr, FILE_BEGIN);
    EXPECT_EQ(file.ReadBOM(), c.result);
    EXPECT_EQ(file.Seek(0, nullptr, FILE_CURRENT), c.bytes.size() / 2);  // the position is kept
  }
  ScratchFolder scratch;
  CNFile file;
  ASSERT_TRUE(file.OpenReadWrite("m.txt", false, true));
  file.WriteText("xyz");
  // The mark goes to the start of the file and overwrites what is there. The first call replaces
  // "xy", the second replaces the first mark, and "z" remains.
  EXPECT_EQ(file.WriteBOM(0), 2);
  EXPECT_EQ(file.WriteBOM(1), 2);
  file.Close();
  EXPECT_EQ(scratch.Read("m.txt"), "\xfe\xffz");
}

TEST(CNFile, DetectTextEncoding) {
  struct Case {
    // Inputs with zero bytes are built with an explicit length, since a plain literal would end at
    // the first zero.
    std::string bytes;
    // With a limit of 4 only "abcd" is scanned, so the later 0x82 is not seen and the result is
    // ASCII.
    DWORD limit;
    int code;
    int bomLength;
  } cases[] = {
      {"", 0, qvk::NTEXT_ENC_ASCII, 0},
      {"hello", 0, qvk::NTEXT_ENC_ASCII, 0},
      {"\xef\xbb\xbf"
       "abc",
       0, qvk::NTEXT_ENC_UTF8, 3},
      {std::string("\xff\xfe\0\0", 4), 0, qvk::NTEXT_ENC_UTF16LE, 2},
      {std::string("\xfe\xff\0a", 4), 0, qvk::NTEXT_ENC_UTF16BE, 2},
      {std::string("\0\0\xfe\xff"
                   "abc",
                   7),
       0, qvk::NTEXT_ENC_UTF32BE, 4},
      {"ab\x82\xa0"
       "cd",
       0, qvk::NTEXT_ENC_ANSI, 0},                      // code page 932 あ
      {"\x93\xfa\x96\x7b", 0, qvk::NTEXT_ENC_ANSI, 0},  // 日本: 0x96 0x7B breaks the sequence
      {"\xe3\x81\x82"
       "xyz",
       0, qvk::NTEXT_ENC_UTF8, 0},  // UTF-8 あ
      {"caf\xc3\xa9", 0, qvk::NTEXT_ENC_UTF8, 0},
      {std::string("a\0bcdef", 7), 0, qvk::NTEXT_ENC_BINARY, 0},
      {std::string("abcd\0", 5), 0, qvk::NTEXT_ENC_BINARY, 0},
      {std::string("ab\0", 3), 0, qvk::NTEXT_ENC_BINARY, 0},
      {std::string("\0\0\xfe"
                   "Axyz",
                   7),
       0, qvk::NTEXT_ENC_BINARY, 0},
      {"abcdef\x82", 4, qvk::NTEXT_ENC_ASCII, 0},  // the scan stops at the limit
      {"abcdef\x82", 2, qvk::NTEXT_ENC_ANSI, 0},   // a limit below 4 means the whole file
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    scratch.Write("e.txt", c.bytes);
    CNFile file;
    ASSERT_TRUE(file.OpenRead("e.txt"));
    // Detection has to look from the first byte and then return to position 1.
    file.Seek(1, nullptr, FILE_BEGIN);
    // No case expects -9, so a length that is not written shows up.
    int bomLength = -9;
    EXPECT_EQ(file.DetectTextEncoding(&bomLength, c.limit), c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(bomLength, c.bomLength) << testing::PrintToString(c.bytes);
    EXPECT_EQ(file.Seek(0, nullptr, FILE_CURRENT), 1u);
  }
}

TEST(FileFunctions, SizeTimeAndDelete) {
  ScratchFolder scratch;
  DWORD high = 0;
  // A failure sets both halves to 0xFFFFFFFF. A real size of 5 sets the high half to 0.
  EXPECT_EQ(qvk::NGetFileSize("missing.bin", &high), 0xFFFFFFFFu);
  EXPECT_EQ(high, 0xFFFFFFFFu);
  EXPECT_EQ(qvk::NGetFileSize("missing.bin", nullptr), 0xFFFFFFFFu);
  scratch.Write("data/x.bin", "12345");
  EXPECT_EQ(qvk::NGetFileSize("data\\x.bin", &high), 5u);
  EXPECT_EQ(high, 0u);
  FILETIME written{};
  // The name differs from the one written in case and in slash direction, and is still found.
  EXPECT_TRUE(qvk::NGetFileTime("DATA\\X.BIN", nullptr, nullptr, &written));
  EXPECT_NE(written.dwHighDateTime, 0u);
  EXPECT_FALSE(qvk::NGetFileTime("missing.bin", nullptr, nullptr, &written));
  EXPECT_TRUE(qvk::NDeleteFile("data\\x.bin"));
  EXPECT_FALSE(qvk::NDeleteFile("data\\x.bin"));
}

TEST(FileFunctions, CreateDirectoryMakesEveryLevel) {
  struct Case {
    // Both slashes separate levels, and doubled or trailing ones add none. The last path is in
    // code page 932, where the second byte of 表 is 0x5C, the same as a backslash. Splitting byte
    // by byte would cut that character in two.
    const char* path;
    std::vector<std::string> folders;
  } cases[] = {
      {"./log", {"log"}},
      {"a/b/c/", {"a", "a/b", "a/b/c"}},
      {"x\\y\\\\", {"x", "x/y"}},
      {"userdata\\\x83\x65\x83\x58\x83\x67\\\x95\x5c", {"userdata", "userdata/テスト", "userdata/テスト/表"}},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    qvk::NCreateDirectory(c.path, true);
    for (const std::string& folder : c.folders) {
      EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / folder)) << c.path << " " << folder;
    }
    qvk::NCreateDirectory(c.path, false);  // all levels exist: nothing changes
  }
  ScratchFolder scratch;
  // A file of this name at the top level does not hinder "made/blocked", but nothing can be
  // created beneath it.
  scratch.Write("blocked", "a file");
  qvk::NCreateDirectory("made/blocked", false);
  qvk::NCreateDirectory("blocked/under", false);  // stops silently at the file
  EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "made/blocked"));
  EXPECT_FALSE(scratch.Exists("blocked/under"));
  // Empty and null paths are accepted and do nothing that is checked here; the calls just have to
  // return.
  qvk::NCreateDirectory("", false);
  qvk::NCreateDirectory(nullptr, false);
}

TEST(FileFunctions, EmptyStrings) {
  // A null pointer counts as an empty string in both versions.
  EXPECT_TRUE(IsStrEmpty(nullptr));
  EXPECT_TRUE(IsStrEmpty(""));
  EXPECT_FALSE(IsStrEmpty("a"));
  EXPECT_TRUE(IsStrEmptyW(nullptr));
  EXPECT_TRUE(IsStrEmptyW(u""));
  EXPECT_FALSE(IsStrEmptyW(u"a"));
}

}  // namespace
