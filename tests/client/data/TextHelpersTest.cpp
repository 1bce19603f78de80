/*
 * The tests read UTF-16 lines from a file and build two message bodies in byte buffers, then check
 * the bytes at fixed offsets. Buffers are first filled with 0xEE so that an untouched byte can be
 * told from a written zero. Both bodies have a fixed part followed by text, and a capacity in
 * bytes decides whether the text is cut or the call fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeBytes.h"
#include "ScratchFolder.h"
#include "Sys_CNFile.h"
#include "TextHelpers.h"

namespace {

using zorvtest::GetLE32;

// Writes the low byte first, without a byte order mark: U+8A9E becomes 9E 8A.
std::string Utf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Stops at a zero unit or when fewer than two bytes remain, so a text without a NUL cannot lead
// past the buffer.
std::u16string TextAt(const std::vector<uint8_t>& bytes, size_t at) {
  std::u16string text;
  for (; at + 1 < bytes.size(); at += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

uint16_t At16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(TextHelpersTest, ReadTextLineJoinsPiecesAndEndsAtTheFile) {
  ScratchFolder folder;
  const std::u16string longLine(600, u'語');
  folder.Write("licence.uni", Utf16(u"first\r\n" + longLine + u"\r\n\r\nlast"));
  folder.Write("empty.uni", "");
  qvk::CNFile file;
  ASSERT_TRUE(file.OpenRead("licence.uni"));
  std::u16string line = u"old";
  std::vector<std::u16string> lines;
  while (ReadTextLineW(file, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"first", longLine, u"", u"last"}));
  EXPECT_EQ(line, u"");
  ASSERT_TRUE(file.OpenRead("empty.uni"));
  EXPECT_FALSE(ReadTextLineW(file, line));
}

TEST(TextHelpersTest, ChatSayBody) {
  const t_ChatSayValues values{{1, 2, 3, 4, 5}, 0x1122334455667788ull, 9, 0xABCDEF01u};
  std::vector<uint8_t> message(200, 0xEE);
  ASSERT_TRUE(SetChatSayBody(message.data(), values, u"Bob", true, u"やあ", 200));
  // Looks only at the lowest byte of each 32-bit value, at offsets 12 to 28.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(message[12 + 4 * i], i + 1);
  EXPECT_EQ(message[32], 0x88);
  EXPECT_EQ(message[39], 0x11);
  EXPECT_EQ(message[40], 9);
  EXPECT_EQ(message[41], 1);
  EXPECT_EQ(message[42], 0);
  // The total counts both NULs: 52 fixed bytes, 8 for "Bob" and 6 for the second text make 66. The
  // length at 46 leaves the NUL out.
  EXPECT_EQ(At16(message, 44), 52 + 2 * 4 + 2 * 3);
  EXPECT_EQ(At16(message, 46), 3);
  EXPECT_EQ(message[48], 0x01);
  EXPECT_EQ(TextAt(message, 52), u"Bob");
  EXPECT_EQ(TextAt(message, 60), u"やあ");
  EXPECT_EQ(message[66], 0xEE) << "nothing behind the total";

  ASSERT_TRUE(SetChatSayBody(message.data(), values, nullptr, false, u"hi", 200));
  // A null first text takes no room, not even for a NUL, so the second one starts right at 52.
  EXPECT_EQ(At16(message, 44), 52 + 2 * 3);
  EXPECT_EQ(At16(message, 46), 0);
  EXPECT_EQ(TextAt(message, 52), u"hi");

  // Capacity for 6 units after the fixed part: the first text takes what the
  // second's NUL leaves.
  std::vector<uint8_t> small(64, 0xEE);
  // 64 - 52 leaves 12 bytes, or 6 units: one for the second text's NUL, one for the first's, and
  // four for "abcd". Nothing is left of "xyz".
  ASSERT_TRUE(SetChatSayBody(small.data(), values, u"abcdefgh", false, u"xyz", 64));
  EXPECT_EQ(TextAt(small, 52), u"abcd");
  EXPECT_EQ(At16(small, 46), 4);
  EXPECT_EQ(At16(small, 44), 64);
  EXPECT_EQ(At16(small, 62), 0);
  // One byte behind the fixed part cannot hold even a single unit.
  EXPECT_FALSE(SetChatSayBody(small.data(), values, u"a", false, u"b", 53));
}

TEST(TextHelpersTest, TargetReqBody) {
  const uint32_t values[7] = {10, 11, 12, 13, 14, 15, 16};
  std::vector<uint8_t> message(64, 0xEE);
  std::string bytes;
  ASSERT_TRUE(SetTargetReqBody(message.data(), 64, values, u"敵", true));
  bytes.assign(message.begin(), message.end());
  EXPECT_EQ(GetLE32(bytes, 12), 52u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetLE32(bytes, 16 + 4 * i), 10u + i);
  EXPECT_EQ(message[44], 1);
  EXPECT_EQ(TextAt(message, 48), u"敵");

  // An empty text is written without a NUL, so the total is just the 48 fixed bytes.
  ASSERT_TRUE(SetTargetReqBody(message.data(), 48, values, u"", false)) << "an empty text fits exactly";
  bytes.assign(message.begin(), message.end());
  EXPECT_EQ(GetLE32(bytes, 12), 48u);
  EXPECT_EQ(message[44], 0);

  std::vector<uint8_t> tight(52, 0xEE);
  EXPECT_TRUE(SetTargetReqBody(tight.data(), 52, values, u"a", false)) << "text and NUL fill the capacity";
  EXPECT_FALSE(SetTargetReqBody(tight.data(), 51, values, u"a", false));
  EXPECT_FALSE(SetTargetReqBody(tight.data(), 47, values, u"", false));
}

}  // namespace
