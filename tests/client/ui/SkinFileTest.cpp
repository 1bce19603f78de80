// Skin files: a hand-written table read into parts with their ids, texture
// rectangles, offsets, hit areas, scale and colours; refused heads and files;
// short rows; duplicate names; the name table's 100-entry limit.
#include "CGWImageInfo.h"
#include "CGWImageSrcManager.h"
#include "CGWUiSkinManager.h"
#include "CsvbWriter.h"
#include "FileSysInterface.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// The loader takes a part's id from this table by name; the tests below rely on 7 and 8. The kEnd
// entry closes the table, so new names go before it.
const CGWSkinPartName kNames[] = {{"button_normal", 7}, {"button_push", 8}, {"", CGWSkinPartName::kEnd}};

// Row 0 of a skin table with the given width.
std::vector<std::u16string> Head(const std::u16string& mark, const std::u16string& version,
                                 size_t width = 23) {
  // The cells after the mark and version are left empty, only padding the row to the width of the
  // part rows. A width below 2 would cut off the version, or the mark too.
  std::vector<std::u16string> row{mark, version};
  row.resize(width);
  return row;
}

// The 23 cells in order: name, texture file, texture x, y, width and height, four offsets, four
// hit area values, scale, four colour bytes and four key colour bytes. Both colours run from the
// highest byte down, so 255, 128, 64, 32 reads as 0xFF804020. Nearly every cell has its own value,
// so a swapped column shows up in the checks.
const std::vector<std::u16string> kNormalRow = {u"button_normal",
                                                u"ui\\image\\ui_test.tga",
                                                u"10",
                                                u"20",
                                                u"30",
                                                u"40",
                                                u"1",
                                                u"2",
                                                u"3",
                                                u"4",
                                                u"5",
                                                u"6",
                                                u"7",
                                                u"8",
                                                u"1.5",
                                                u"255",
                                                u"128",
                                                u"64",
                                                u"32",
                                                u"1",
                                                u"2",
                                                u"3",
                                                u"4"};

// Turns a literal into the code page 932 bytes that the log text is searched for. The length is
// passed explicitly, so n does not count a terminator. The result must fit in 256 bytes, since the
// conversion returns 0 when the buffer is too small.
std::string Cp932(const std::u16string& text) {
  char buf[256] = {};
  const int n = WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(text.c_str()),
                                    static_cast<int>(text.size()), buf, sizeof buf, nullptr, nullptr);
  return std::string(buf, static_cast<size_t>(n));
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each test gets its own scratch folder and an empty skin manager, so no parts carry over from one
// test to the next.
class SkinFileTest : public ::testing::Test {
 protected:
  // Returns the full path of the file it wrote, so Load can be given it without a file system root
  // being set up. Writing the same name again serves the next case.
  std::string Put(const std::string& name, const std::string& bytes) {
    m_folder.Write(name, bytes);
    return (m_folder.Path() / name).string();
  }
  ScratchFolder m_folder;
  CGWUiSkinManager m_skin;
};

TEST_F(SkinFileTest, HandWrittenRowBecomesAPart) {
  const std::string path = Put("button.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2"), kNormalRow}));
  ASSERT_TRUE(m_skin.Load(path.c_str(), kNames));
  ASSERT_EQ(m_skin.GetPartCount(), 1);
  const CGWSkinParts& parts = m_skin.Parts();
  const t_GWSkinPart* p = parts.GetPart(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_dwID, 7u);
  EXPECT_STREQ(parts.GetFileName(0), "ui\\image\\ui_test.tga");
  EXPECT_EQ(std::vector<int>(p->m_Texture.v, p->m_Texture.v + 4), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_FLOAT_EQ(parts.GetScale(0), 1.5f);
  EXPECT_EQ(parts.GetColor(0), 0xFF804020u);
  EXPECT_EQ(parts.GetKeyColor(0), 0x01020304u);
  RECT drawn{100, 100, 200, 150};
  // The first two offsets move the whole rectangle and the last two also stretch it: left 100 + 1,
  // top 100 + 2, right 200 + 1 + 3 = 204, bottom 150 + 2 + 4 = 156. The hit area is worked out the
  // same way from 5, 6, 7, 8.
  parts.ApplyOffset(0, &drawn);
  EXPECT_TRUE(SameRect(drawn, RECT{101, 102, 204, 156}));
  // Hit area {105, 106, 212, 164}, right and bottom exclusive.
  const RECT base{100, 100, 200, 150};
  // The first two points are the hit area's first and last pixels; the other four each step one
  // pixel over a single edge, so each edge is tested alone.
  const std::pair<POINT, bool> points[] = {{{105, 106}, true},  {{211, 163}, true},  {{212, 163}, false},
                                           {{211, 164}, false}, {{104, 106}, false}, {{105, 105}, false}};
  for (const auto& [pt, inside] : points)
    EXPECT_EQ(m_skin.PtInPart(0, pt.x, pt.y, base), inside) << pt.x << "," << pt.y;
  // Only part 0 exists, so index 1 is never hit, although the point lies inside the base
  // rectangle.
  EXPECT_FALSE(m_skin.PtInPart(1, 150, 120, base));
  EXPECT_EQ(parts.FindPart(7), 0);
  // Id 8 is in the name table, but no row uses its name, so there is no part to find.
  EXPECT_EQ(parts.FindPart(8), -1);
}

// Coordinates at the ends of the int range: the sums stop at the range's
// ends instead of overflowing, in the hit test, the offset and the texture
// rectangle of the part's image.
TEST_F(SkinFileTest, CoordinatesAtTheEndsOfTheRangeDoNotOverflow) {
  std::vector<std::u16string> row = kNormalRow;
  // Column 2 is the texture, 6 the offset and 10 the hit area; two columns on is the matching
  // width. The next line does the same for y and height at the other end of the range.
  for (size_t column : {2, 6, 10}) row[column] = u"2147483647", row[column + 2] = u"1";
  for (size_t column : {3, 7, 11}) row[column] = u"-2147483648", row[column + 2] = u"-1";
  ASSERT_TRUE(
      m_skin.Load(Put("edge.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2"), row})).c_str(), kNames));
  const RECT base{100, 100, 200, 150};
  EXPECT_FALSE(m_skin.PtInPart(0, 150, 120, base));
  // Left and right both stop at 2147483647, which leaves an area of no width, and the right edge
  // is exclusive, so even the extreme corner is outside. The minimum is written as a subtraction
  // because 2147483648 does not fit in an int.
  EXPECT_FALSE(m_skin.PtInPart(0, 2147483647, -2147483647 - 1, base));
  RECT moved = base;
  m_skin.Parts().ApplyOffset(0, &moved);
  // 100 + (2^31 - 1) and 200 + (2^31 - 1) + 1 stop at 2^31 - 1; 100 - 2^31 and 150 - 2^31 - 1 fit.
  EXPECT_TRUE(SameRect(moved, RECT{2147483647, -2147483548, 2147483647, -2147483499}));
  CGWImageSrcManager src;
  m_skin.AddPartImage(&src, 0);
  // The image is registered under the part's id 7, not its index 0. Its right edge is x plus width
  // and its bottom y plus height, and both sums stay at the limit they started from.
  ASSERT_NE(src.GetImageInfo(7), nullptr);
  EXPECT_TRUE(
      SameRect(src.GetImageInfo(7)->m_rcSrc, RECT{2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1}));
}

TEST_F(SkinFileTest, WriterRowsReadBackWithDuplicateNamesInOrder) {
  zorvtest::SkinPartRow normal{"button_normal", "a.tga", {0, 0, 16, 16}};
  zorvtest::SkinPartRow push{"button_push", "b.tga", {16, 0, 16, 16}};
  zorvtest::SkinPartRow again{"button_normal", "c.tga", {32, 0, 16, 16}};
  ASSERT_TRUE(m_skin.Load(Put("s.bcv", zorvtest::BuildSkinFile({normal, push, again})).c_str(), kNames));
  ASSERT_EQ(m_skin.GetPartCount(), 3);
  EXPECT_EQ(m_skin.Parts().FindPart(7), 0) << "the first of two parts with one name";
  EXPECT_EQ(m_skin.Parts().FindPart(8), 1);
  EXPECT_STREQ(m_skin.Parts().GetFileName(2), "c.tga");
  // The writer's row sets no colour, and its defaults read back as opaque white.
  EXPECT_EQ(m_skin.Parts().GetColor(1), 0xFFFFFFFFu);
}

TEST_F(SkinFileTest, RefusedFilesKeepThePartsAndLog) {
  // A good file is loaded first so that there is a part, with id 8, for the refused loads to leave
  // in place.
  ASSERT_TRUE(
      m_skin.Load(Put("good.bcv", zorvtest::BuildSkinFile({{"button_push", "x.tga"}})).c_str(), kNames));
  LogCapture log(m_folder.Path());
  const std::pair<const char*, std::string> bad[] = {
      {"version 3", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"3"), kNormalRow})},
      {"version text", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"two"), kNormalRow})},
      {"mark", zorvtest::BuildCsvb(Rows{Head(u"VUIX", u"2"), kNormalRow})},
      {"one column", zorvtest::BuildCsvb(Rows{{u"VUIS"}})},
      {"not a table", "CSVB but cut short"},
  };
  for (const auto& [what, bytes] : bad) {
    EXPECT_FALSE(m_skin.Load(Put("bad.bcv", bytes).c_str(), kNames)) << what;
    EXPECT_EQ(m_skin.GetPartCount(), 1) << what;
    EXPECT_EQ(m_skin.Parts().GetID(0), 8u) << what;
  }
  EXPECT_FALSE(m_skin.Load((m_folder.Path() / "missing.bcv").string().c_str(), kNames));
  EXPECT_FALSE(m_skin.Load(nullptr, kNames));
  const std::string text = log.Text();
  // Seven loads fail here, five from the table plus the missing file and the null name, but only
  // four log this line. A failed load is therefore not always a logged refusal.
  EXPECT_EQ(Count(text, "Skin file refused"), 4u) << text;
}

TEST_F(SkinFileTest, RowsShortOfTwentyThreeCellsAreNotCounted) {
  // Dropping the last cell leaves 22, one short. The load still succeeds; the row just does not
  // raise the part count.
  std::vector<std::u16string> shortRow(kNormalRow.begin(), kNormalRow.end() - 1);
  ASSERT_TRUE(m_skin.Load(
      Put("short.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2", 22), shortRow})).c_str(), kNames));
  EXPECT_EQ(m_skin.GetPartCount(), 0);
  // What the short row read stays in the next part.
  EXPECT_EQ(m_skin.Parts().GetID(0), 7u);
  EXPECT_EQ(m_skin.Parts().GetColor(0), 0xFF804020u);
  // A table with an empty row and an unknown name: the row is read without an id.
  std::vector<std::u16string> unknown = kNormalRow;
  unknown[0] = u"no_such_part";
  // Clears the id 7 left by the short row, so it cannot be mistaken for the id of the unknown name
  // checked below.
  m_skin.Clear();
  ASSERT_TRUE(
      m_skin.Load(Put("u.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2"), unknown})).c_str(), kNames));
  EXPECT_EQ(m_skin.GetPartCount(), 1);
  EXPECT_EQ(m_skin.Parts().GetID(0), 0u);
}

TEST_F(SkinFileTest, NameTableIsSearchedForAHundredEntriesAtMost) {
  // Entries 0 to 98 are fillers, 99 is the last one searched and the end mark sits at 100, just
  // out of reach of the search.
  std::vector<CGWSkinPartName> table(101);
  for (int i = 0; i < 100; ++i) {
    snprintf(table[i].m_szName, sizeof table[i].m_szName, "part%d", i);
    table[i].m_nID = 1000 + i;
  }
  table[99] = {"late", 55};
  table[100] = {"", CGWSkinPartName::kEnd};
  std::vector<std::u16string> late = kNormalRow, lost = kNormalRow;
  late[0] = u"late";
  lost[0] = u"nowhere";
  LogCapture log(m_folder.Path());
  ASSERT_TRUE(m_skin.Load(
      Put("t.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2"), late, lost, lost})).c_str(), table.data()));
  EXPECT_EQ(m_skin.Parts().GetID(0), 55u) << "the hundredth entry is still searched";
  ASSERT_TRUE(
      m_skin.Load(Put("k.bcv", zorvtest::BuildCsvb(Rows{Head(u"VUIS", u"2"), lost})).c_str(), kNames));
  // Both messages come from the first table: its two lost rows run through 100 entries without
  // meeting the end. The lost row loaded with kNames meets the end at the third entry and adds
  // none.
  EXPECT_EQ(Count(log.Text(), Cp932(u"スキンマネージャーで例外発生")), 2u)
      << "only a table without its end among 100 entries logs";
}

TEST_F(SkinFileTest, NamesAreReadBelowTheFileSystemRoot) {
  Put("ui/button.bcv", zorvtest::BuildSkinFile({{"button_push", "x.tga"}}));
  // Not passed to Load, but it has to exist before the call: it makes the scratch folder the root
  // under which the relative name is found.
  FileSysInterface services(m_folder.Path().string().c_str());
  ASSERT_TRUE(m_skin.Load("ui\\button.bcv", kNames));
  EXPECT_EQ(m_skin.Parts().GetID(0), 8u);
}

TEST_F(SkinFileTest, AccessorsAnswerDefaultsOutsideTheParts) {
  const CGWSkinParts& parts = m_skin.Parts();
  // Nothing is loaded, so index 0 is as much outside as -1 and 5. The defaults are neutral for
  // drawing: white, scale 1 and an empty file name rather than a null one.
  for (int index : {-1, 0, 5}) {
    EXPECT_EQ(parts.GetColor(index), 0xFFFFFFFFu);
    EXPECT_EQ(parts.GetKeyColor(index), 0u);
    EXPECT_STREQ(parts.GetFileName(index), "");
    EXPECT_FLOAT_EQ(parts.GetScale(index), 1.0f);
    EXPECT_EQ(parts.GetID(index), 0u);
  }
}

}  // namespace
