// The shell's small helpers: bounded wide formatting and copies, centred
// rectangles, the status records (their words pinned from the record's
// layout, written byte by byte), and the FPS overlay's share of the step.
#include "BoundedText.h"
#include "CTaskDrawFps.h"
#include "RectHelpers.h"
#include "StatusRecords.h"
#include "ViewMatrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pins the exact results of small free functions that other code relies on: text cut to a buffer,
// rectangles, status records, a matrix and a percentage. The cases sit on the edges, such as a
// text one character too long or a box wider than its frame. For the records, memory is filled
// with a known pattern or built byte by byte, so a field that moves or is left unset changes the
// result.
TEST(ClientUtilities, WideFormattingIsCutToTheBuffer) {
  char16_t buffer[256];
  const std::u16string fits(255, u'a');
  EXPECT_EQ(FormatWBuf256(buffer, u"%s", fits.c_str()), 255);
  EXPECT_EQ(std::u16string(buffer), fits);
  const std::u16string over(256, u'b');
  // The return value is the number of characters stored, not the length the full text would have
  // had: 256 characters give 255, with the last place kept for the terminator.
  EXPECT_EQ(FormatWBuf256(buffer, u"%s", over.c_str()), 255);
  EXPECT_EQ(std::u16string(buffer), over.substr(0, 255));
  char16_t wide[512];
  const std::u16string longer(600, u'c');
  EXPECT_EQ(FormatWBuf512(wide, u"%s", longer.c_str()), 511);
  EXPECT_EQ(std::u16string(wide), longer.substr(0, 511));
  EXPECT_EQ(FormatWBuf512(wide, u"%d-%s", 7, u"x"), 3);
}

// The size includes the terminator, so size 10 leaves room for 9 characters. The copy ends at the
// smallest of that room, the count and the source's own length; a negative count copies nothing
// but still ends the string.
TEST(ClientUtilities, BoundedCopiesStopAtTheLimitOrTheEnd) {
  const struct {
    int size;
    const char16_t* src;
    int count;
    const char16_t* expected;
  } kCases[] = {{10, u"abcdefghijkl", 20, u"abcdefghi"},
                {10, u"abc", 2, u"ab"},
                {10, u"abc", 0, u""},
                {10, u"abc", -5, u""},
                {4, u"abc", 4, u"abc"}};
  for (const auto& c : kCases) {
    char16_t dest[16];
    // Filled with a visible character so that a missing terminator cannot be hidden by a zero that
    // was already there.
    std::fill(std::begin(dest), std::end(dest), u'#');
    EXPECT_EQ(NStrCopyWN(dest, c.size, c.src, c.count), dest);
    EXPECT_EQ(std::u16string(dest), c.expected) << c.size << " " << c.count;
  }
  char16_t dest[256] = u"old";
  // A null source is allowed and gives an empty string, replacing the old text.
  EXPECT_EQ(std::u16string(NStrCopyW256(dest, nullptr)), u"");
  const std::u16string over(300, u'z');
  EXPECT_EQ(std::u16string(NStrCopyW256(dest, over.c_str())), over.substr(0, 255));
}

// The offset is half the spare room, added to the left or top edge: in the last row 100 + (200 -
// 50) / 2 = 175 and 50 + (100 - 30) / 2 = 85. A box wider than its frame sticks out on both sides.
TEST(ClientUtilities, CentredBoxesRoundTowardZero) {
  const struct {
    RECT rect;
    int width, height;
    RECT expected;
  } kCases[] = {{{0, 0, 15, 15}, 10, 10, {2, 2, 12, 12}},
                {{0, 0, 15, 9}, 20, 4, {-2, 2, 18, 6}},  // -5 / 2 is -2
                {{100, 50, 300, 150}, 50, 30, {175, 85, 225, 115}}};
  for (const auto& c : kCases) {
    RECT out{};
    CenterRectInRect(&out, c.rect, c.width, c.height);
    EXPECT_EQ(out.left, c.expected.left);
    EXPECT_EQ(out.top, c.expected.top);
    EXPECT_EQ(out.right, c.expected.right);
    EXPECT_EQ(out.bottom, c.expected.bottom);
  }
  RECT r{};
  SetRectXYWH(&r, 3, 4, 10, 20);
  EXPECT_EQ(r.right, 13);
  EXPECT_EQ(r.bottom, 24);
}

TEST(ClientUtilities, TheCharacterKindCountsWordsOneTwoAndSix) {
  t_CharaKindRec rec;
  // Filled with ones first, so that the record reads as unset only if the init really clears it.
  std::memset(&rec, 0xFF, sizeof rec);
  InitCharaKindRec(&rec);
  EXPECT_FALSE(IsCharaKindRecSet(rec));
  rec = {{1, 2, 0, 0, 0, 6}};
  EXPECT_TRUE(IsCharaKindRecSet(rec));
  rec = {{1, 2, 3, 4, 5, 0}};
  EXPECT_FALSE(IsCharaKindRecSet(rec));
}

// Little-endian words at byte offsets.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Word 15 keeps whatever the memory held before, so a caller that needs it must set it. The 0xAB
// fill makes that visible, and the comparison covers all 114 words.
TEST(ClientUtilities, TheActorStatusDefaultLeavesWordFifteen) {
  t_ActorStatusBlock block;
  std::memset(&block, 0xAB, sizeof block);
  InitActorStatusBlock(&block);
  std::vector<uint8_t> expected(114 * 4, 0);
  PutWord(expected, 0 * 4, 1);
  PutWord(expected, 15 * 4, 0xABABABAB);
  PutWord(expected, 55 * 4, 1);
  PutWord(expected, 108 * 4, 0x10000);
  PutWord(expected, 111 * 4, 0x42C80000);  // 100.0f
  PutWord(expected, 113 * 4, 0x42C80000);
  EXPECT_EQ(std::memcmp(&block, expected.data(), expected.size()), 0);
}

TEST(ClientUtilities, StatusParametersByIdReadTheirFields) {
  // The record's fields at their byte offsets: A at 24, B at 28, C at 40,
  // D at 64, E at 100, F at 136, G at 144, H at 168, J at 176, K at 224.
  std::vector<uint8_t> bytes(107 * 4, 0);
  const struct {
    int32_t id;
    size_t offset;
    bool isFloat;
    double value;
  } kFields[] = {{56, 24, false, -7},   {78, 28, false, 11},    {80, 36, false, 13},   {81, 40, true, 1.5},
                 {86, 60, true, 2.5},   {87, 64, false, 21},    {95, 96, false, 29},   {96, 100, true, 3.5},
                 {104, 132, true, 4.5}, {6, 136, false, 31},    {7, 140, false, 32},   {8, 144, true, 5.5},
                 {13, 164, true, 6.5},  {14, 168, false, 41},   {15, 172, false, 42},  {16, 176, true, 7.5},
                 {26, 216, true, 8.5},  {27, 224, true, 9.5},   {54, 332, true, 10.5}, {59, 336, true, 11.5},
                 {77, 408, true, 12.5}, {105, 412, true, 13.5}, {108, 424, true, 14.5}};
  for (const auto& f : kFields)
    PutWord(bytes, f.offset,
            f.isFloat ? FloatBits(static_cast<float>(f.value)) : static_cast<uint32_t>(f.value));
  // Lies between id 26 at 216 and id 27 at 224. A lookup that ran straight on from 26 would return
  // this value for 27.
  PutWord(bytes, 220, 0x7777);  // the word that no id reads
  t_StatusParamRecord rec;
  std::memcpy(&rec, bytes.data(), sizeof rec);
  for (const auto& f : kFields) EXPECT_EQ(GetStatusParamById(rec, f.id), f.value) << f.id;
  // Ids in the gaps and outside the range give 0.0, which a caller cannot tell from a field that
  // holds zero.
  for (const int32_t id : {0, 1, 5, 55, 57, 58, 109, -1}) EXPECT_EQ(GetStatusParamById(rec, id), 0.0) << id;
}

TEST(ClientUtilities, TransposeSwapsRowsAndColumns) {
  D3DMATRIX m{};
  // Each element holds its own index, row * 4 + column, so a result names its source: _12 of the
  // transpose comes from row 1, column 0 counted from zero, which is 4.
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i);
  const D3DMATRIX t = TransposeMatrix44(m);
  EXPECT_EQ(t._12, 4.0f);
  EXPECT_EQ(t._41, 3.0f);
  EXPECT_EQ(t._34, 14.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.m[i][i], m.m[i][i]);
}

// The step is cut to whole milliseconds before dividing: 8 of 16 ms is exactly 50 percent, where
// 16.67 ms would give 48. A rate of 0 gives 0 instead of a division by zero.
TEST(ClientUtilities, TheFpsOverlayShowsShareOfTheWholeMillisecondStep) {
  EXPECT_DOUBLE_EQ(CTaskDrawFps::PercentOfStep(8.0, 60), 50.0);  // 1000 / 60 is 16
  EXPECT_DOUBLE_EQ(CTaskDrawFps::PercentOfStep(5.0, 100), 50.0);
  EXPECT_DOUBLE_EQ(CTaskDrawFps::PercentOfStep(5.0, 0), 0.0);
}

}  // namespace
