/*
 * Pins down how delimited text becomes table rows, for byte cells in code page 932 and for UTF-16
 * cells. Text goes in through Parse, through Load from a scratch file, or as ready-made cells
 * through BuildFromCells; RowsOf then copies the table out so that it can be compared with literal
 * rows. Two case tables drive the parsing and loading tests, and the other tests cover state
 * carried between calls, refused arguments and failed loads. Tests that provoke an assert announce
 * it with ExpectAssert before the call that raises it.
 */
#include "AssertRecorder.h"
#include "Bas_GNStr.h"
#include "ScratchFolder.h"
#include "Sys_CNCsvFile.h"
#include "Sys_CNCsvFileW.h"
#include "Sys_CNCsvTextFileW.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows8 = std::vector<std::vector<std::string>>;
using RowsW = std::vector<std::vector<std::u16string>>;

// Goes through GetRow, so m_nRows and GetRow are checked against each other on the way. A null row
// inside the range fails the test without stopping it, and the indexes just outside, -1 and
// m_nRows, must give null.
template <class Table>
auto RowsOf(const Table& table) {
  std::vector<typename Table::Row> rows;
  for (int i = 0; i < table.m_nRows; ++i) {
    const auto* pRow = table.GetRow(i);
    EXPECT_NE(pRow, nullptr) << "row " << i;
    if (pRow != nullptr) rows.push_back(*pRow);
  }
  EXPECT_EQ(table.GetRow(table.m_nRows), nullptr);
  EXPECT_EQ(table.GetRow(-1), nullptr);
  return rows;
}

// Widens byte by byte without decoding, so the result is right for ASCII alone; a lead byte such
// as 0x82 would not become the character it starts.
std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

RowsW Widen(const Rows8& rows) {
  RowsW out;
  for (const auto& row : rows) {
    out.emplace_back();
    for (const auto& cell : row) out.back().push_back(Widen(cell));
  }
  return out;
}

class CsvTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

struct ParseCase {
  const char* name;
  std::string text;
  // 0 lets Parse choose between comma and TAB, 1 forces comma, 2 forces TAB; parsedFormat is the 1
  // or 2 that m_nFormat must report afterwards.
  int format;
  Rows8 rows;
  int columns;
  int parsedFormat;
  bool asciiOnly;  // also run through the wide table
};

// A new row starts with as many empty cells as the table has columns at that moment, so an empty
// first line gives {} while an empty line after "a" gives {""}. A quoted cell loses its first and
// last character whatever they are: the unterminated "a,b becomes a, because the b is dropped. In
// the double-byte cases 0x5C, 0x2C and 0x09 have the values of backslash, comma and TAB, yet
// belong to the character begun by the byte before.
const ParseCase kParseCases[] = {
    {"quoted cells with separators and doubled quotes",
     "a,\"b,c\",\"d,\"\"e\",f",
     0,
     {{"a", "b,c", "d,\"e", "f"}},
     4,
     1,
     true},
    {"backslash keeps the comma and stays", "a\\,b,c", 1, {{"a\\,b", "c"}}, 2, 1, true},
    {"trailing comma adds no cell", "a,b,", 1, {{"a", "b"}}, 2, 1, true},
    {"trailing TAB adds an empty cell", "a\tb\t", 2, {{"a", "b", ""}}, 3, 2, true},
    {"two quotes are an empty cell", "\"\",x", 1, {{"", "x"}}, 2, 1, true},
    {"a quoted cell drops its first and last character", "\"x\" y", 1, {{"x\" "}}, 1, 1, true},
    {"bare LF stays inside the line", "a,b\nc,d", 1, {{"a", "b\nc", "d"}}, 3, 1, true},
    {"empty line in the middle, no final line end", "a\r\n\r\nb", 1, {{"a"}, {""}, {"b"}}, 1, 1, true},
    {"final line end adds no row", "a,b\r\n", 1, {{"a", "b"}}, 2, 1, true},
    {"lone CR ends a line", "a\rb", 1, {{"a"}, {"b"}}, 1, 1, true},
    {"unterminated quote keeps commas to the end of the line", "\"a,b\r\nc", 1, {{"a,"}, {"c"}}, 1, 1, true},
    {"a TAB anywhere makes TAB text", "a,b\tc", 0, {{"a,b", "c"}}, 2, 2, true},
    {"no separator at all is comma text", "abc", 0, {{"abc"}}, 1, 1, true},
    {"spaces stay part of the cells", " a , b ", 1, {{" a ", " b "}}, 2, 1, true},
    {"empty first cell", ",a", 1, {{"", "a"}}, 2, 1, true},
    {"quotes mean nothing in TAB text", "\"a\tb\"", 2, {{"\"a", "b\""}}, 2, 2, true},
    {"later rows start with the column count", "a,b,c\r\nx", 1, {{"a", "b", "c"}, {"x", "", ""}}, 3, 1, true},
    {"empty line first makes an empty row", "\r\na", 1, {{}, {"a"}}, 1, 1, true},
    {"trail byte 0x5C sets no escape", "\x95\x5C,b", 1, {{"\x95\x5C", "b"}}, 2, 1, false},
    {"double-byte character with a comma-like trail stays whole",
     "\x82\x2C\x82\xA0,b",
     1,
     {{"\x82\x2C\x82\xA0", "b"}},
     2,
     1,
     false},
    {"lead byte at the very end stands alone", "a,\x82", 1, {{"a", "\x82"}}, 2, 1, false},
    {"detection steps over a 0x09 trail byte", "\x81\x09x,y", 0, {{"\x81\x09x", "y"}}, 2, 1, false},
};

TEST_F(CsvTest, ParsesTheTableOfCases) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    qvk::CNCsvFile csv;
    ASSERT_TRUE(csv.Parse(c.text.c_str(), static_cast<int>(c.text.size() + 1), c.format));
    EXPECT_EQ(RowsOf(csv), c.rows);
    EXPECT_EQ(csv.m_nColumns, c.columns);
    EXPECT_EQ(csv.m_nRows, static_cast<int>(c.rows.size()));
    EXPECT_EQ(csv.m_nFormat, c.parsedFormat);
    if (!c.asciiOnly) continue;

    qvk::CNCsvTextFileW wide;
    std::u16string text = Widen(c.text);
    ASSERT_TRUE(wide.Parse(text.c_str(), static_cast<int>(text.size() + 1), c.format));
    EXPECT_EQ(RowsOf(wide), Widen(c.rows));
    EXPECT_EQ(wide.m_nColumns, c.columns);
    EXPECT_EQ(wide.m_nFormat, c.parsedFormat);
  }
}

TEST_F(CsvTest, ParseStopsAtTheGivenSizeOrANul) {
  qvk::CNCsvFile csv;
  // Size 4 covers "ab,c", so the d is left out.
  ASSERT_TRUE(csv.Parse("ab,cd", 4, 1));  // no terminator inside the size
  EXPECT_EQ(RowsOf(csv), (Rows8{{"ab", "c"}}));

  qvk::CNCsvFile nul;
  // sizeof text is 8: three characters, the embedded NUL, three more characters and the final NUL.
  // The row ends at the embedded one, so c,d yields no cells.
  const char text[] = "a,b\0c,d";
  ASSERT_TRUE(nul.Parse(text, sizeof text, 0));
  EXPECT_EQ(RowsOf(nul), (Rows8{{"a", "b"}}));
}

TEST_F(CsvTest, ParseAppendsRowsAndHandlesEmptyOrBadInput) {
  testsupport::ExpectAssert("Sys_CNCsvFile.cpp: pbyBuff != 0");
  testsupport::ExpectAssert("Sys_TNCsvText.cpp: !\"未対応のCSVフォーマットタイプ\"");
  testsupport::ExpectAssert("Sys_CNCsvTextFileW.cpp: pwchBuff != 0");
  qvk::CNCsvFile csv;
  // Empty text and a size of 0 both succeed without adding a row, whereas a null buffer and the
  // unknown format 3 assert and return false.
  EXPECT_TRUE(csv.Parse("", 1, 0));
  EXPECT_TRUE(csv.Parse("x", 0, 0));
  EXPECT_EQ(csv.m_nRows, 0);
  EXPECT_FALSE(csv.Parse(nullptr, 5, 0));
  EXPECT_FALSE(csv.Parse("a,b", 4, 3));
  EXPECT_EQ(csv.m_nRows, 0);

  ASSERT_TRUE(csv.Parse("a,b", 4, 1));
  // The table still has two columns from the call before, so the new row starts as two empty cells
  // and "c" fills the first.
  ASSERT_TRUE(csv.Parse("c", 2, 1));
  EXPECT_EQ(RowsOf(csv), (Rows8{{"a", "b"}, {"c", ""}}));

  csv.Clear();
  EXPECT_EQ(csv.m_nRows, 0);
  EXPECT_EQ(csv.m_nColumns, 0);
  EXPECT_EQ(csv.m_nFormat, 0);
  EXPECT_EQ(csv.GetRow(0), nullptr);

  qvk::CNCsvTextFileW wide;
  EXPECT_FALSE(wide.Parse(nullptr, 5, 0));
}

TEST_F(CsvTest, NormalizeRowsPadsEveryRowToTheWidest) {
  qvk::CNCsvFile csv;
  // Size 12 is the whole text without its NUL: 3 + 2 + 7. The first row was stored at two cells
  // and stays that way when the second reaches four, until NormalizeRows pads it.
  ASSERT_TRUE(csv.Parse("a,b\r\na,b,c,d", 12, 0));
  ASSERT_EQ(csv.GetRow(0)->size(), 2u);
  ASSERT_EQ(csv.GetRow(1)->size(), 4u);
  EXPECT_EQ(csv.m_nColumns, 4);
  EXPECT_EQ(csv.m_nRows, 2);
  csv.NormalizeRows();
  EXPECT_EQ(RowsOf(csv), (Rows8{{"a", "b", "", ""}, {"a", "b", "c", "d"}}));
}

// Files: each encoding, detected or given.
struct LoadCase {
  const char* name;
  std::string bytes;
  // 0 asks for detection; other values use the numbers of the encoding field: 1 for code page 932,
  // 2 for UTF-16 in either byte order, 3 for UTF-8.
  int encodingArg;
  // When false, detection looks no further than the first 1024 bytes.
  bool scanWholeFile;
  RowsW rows;
  int encoding;
};

// Low byte first: あ (U+3042) gives 0x42 0x30. No byte order mark is added, so the cases put one in
// front themselves.
std::string Utf16LE(const std::u16string& text) {
  std::string out;
  for (char16_t ch : text) out += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
  return out;
}

// High byte first, so あ gives 0x30 0x42.
std::string Utf16BE(const std::u16string& text) {
  std::string out;
  for (char16_t ch : text) out += {static_cast<char>(ch >> 8), static_cast<char>(ch & 0xFF)};
  return out;
}

// Must stay above kLoadCases, which copies it: objects in one source file that need run-time
// initialization are set up in order of definition.
const std::string kLongAscii(1100, 'x');

// A given encoding treats the marks differently: with 3 the UTF-8 mark stays in the first cell as
// U+FEFF, with 2 the UTF-16 mark is consumed. In the unscanned case the UTF-8 bytes are taken for
// code page 932, hence the expected cell made by NToWString.
const LoadCase kLoadCases[] = {
    {"code page 932", "\x82\xA0,\x82\xA2\r\nb", 0, true, {{u"あ", u"い"}, {u"b", u""}}, 1},
    {"UTF-8 with its mark", "\xEF\xBB\xBF\xE3\x81\x82,b\r\n", 0, true, {{u"あ", u"b"}}, 3},
    {"UTF-8 without a mark", "\xE3\x81\x82\t\xE3\x81\x84", 0, true, {{u"あ", u"い"}}, 3},
    {"UTF-8 mark kept when the encoding is given",
     "\xEF\xBB\xBF"
     "a,b",
     3,
     true,
     {{u"\xFEFF"
       u"a",
       u"b"}},
     3},
    {"UTF-16 little-endian",
     "\xFF\xFE" + Utf16LE(u"あ,\"x,y\"\r\nz"),
     0,
     true,
     {{u"あ", u"x,y"}, {u"z", u""}},
     2},
    {"UTF-16 big-endian", "\xFE\xFF" + Utf16BE(u"い\tう"), 0, true, {{u"い", u"う"}}, 2},
    {"UTF-16 given, its mark still read", "\xFF\xFE" + Utf16LE(u"a,b"), 2, true, {{u"a", u"b"}}, 2},
    {"UTF-8 past the first 1024 bytes, whole file scanned",
     kLongAscii + ",\xE3\x81\x82",
     0,
     true,
     {{std::u16string(1100, u'x'), u"あ"}},
     3},
    {"UTF-8 past the first 1024 bytes, not scanned",
     kLongAscii + ",\xE3\x81\x82",
     0,
     false,
     {{std::u16string(1100, u'x'), qvk::NToWString("\xE3\x81\x82")}},
     1},
    {"zero-length file", "", 0, true, {}, 1},
    {"UTF-16 mark only", "\xFF\xFE", 0, true, {}, 2},
};

TEST_F(CsvTest, LoadsEveryEncodingIntoWideCells) {
  ScratchFolder folder;
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.name);
    folder.Write("t.csv", c.bytes);
    std::string path = (folder.Path() / "t.csv").string();
    qvk::CNCsvTextFileW csv;
    ASSERT_TRUE(csv.Load(path.c_str(), 0, c.encodingArg, c.scanWholeFile));
    csv.NormalizeRows();
    EXPECT_EQ(RowsOf(csv), c.rows);
    EXPECT_EQ(csv.m_nEncoding, c.encoding);
    EXPECT_EQ(csv.m_strFileName, path);
  }
}

TEST_F(CsvTest, EightBitTableConvertsEveryEncodingToCodePage932) {
  ScratchFolder folder;
  const std::string expected = "\x82\xA0";  // あ in code page 932
  const std::string files[] = {"\x82\xA0,b", "\xEF\xBB\xBF\xE3\x81\x82,b", "\xFF\xFE" + Utf16LE(u"あ,b"),
                               "\xFE\xFF" + Utf16BE(u"あ,b")};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    folder.Write("t.csv", bytes);
    qvk::CNCsvFile csv;
    ASSERT_TRUE(csv.Load((folder.Path() / "t.csv").string().c_str(), 0, 0, true));
    EXPECT_EQ(RowsOf(csv), (Rows8{{expected, "b"}}));
  }
}

TEST_F(CsvTest, LoadFailsForMissingFilesAndLeavesTheTableEmpty) {
  ScratchFolder folder;
  qvk::CNCsvFile csv;
  // Gives the table a row first, so the checks below show that a failed Load drops the old
  // contents.
  ASSERT_TRUE(csv.Parse("a", 2, 0));
  EXPECT_FALSE(csv.Load((folder.Path() / "missing.csv").string().c_str(), 0, 0, true));
  EXPECT_EQ(csv.m_nRows, 0);
  EXPECT_EQ(csv.GetRow(0), nullptr);
  EXPECT_FALSE(csv.Load("", 0, 0, true));
  EXPECT_FALSE(csv.Load(nullptr, 0, 0, true));

  folder.Write("t.csv", "a,b");
  // This file exists, so it is the encoding number 9 that makes Load fail.
  EXPECT_FALSE(csv.Load((folder.Path() / "t.csv").string().c_str(), 0, 9, true));
}

TEST_F(CsvTest, BuildFromCellsMakesRowsOfTheGivenWidth) {
  // The number is the cell's length and decides its content: 0 gives an empty cell whatever text
  // follows.
  qvk::t_NCsvCell a{1, u"a"}, empty{0, u"ignored"}, b{2, u"bb"}, c{1, u"c"};
  // Cells run row by row: with two columns, the first two make row 0 and the next two row 1.
  std::vector<qvk::t_NCsvCell*> cells = {&a, &empty, &b, &c};
  qvk::CNCsvFileW table;
  ASSERT_TRUE(table.BuildFromCells(cells, 2, 2));
  EXPECT_EQ(table.m_nColumns, 2);
  EXPECT_EQ(table.m_nRows, 2);
  EXPECT_EQ(RowsOf(table), (RowsW{{u"a", u""}, {u"bb", u"c"}}));

  // The rows built above are gone afterwards: BuildFromCells replaces the table, while Parse
  // appends to it.
  ASSERT_TRUE(table.BuildFromCells({}, 3, 0));
  EXPECT_EQ(table.m_nRows, 0);
  EXPECT_EQ(table.GetRow(0), nullptr);

  // Rows without columns keep their count and cost nothing.
  ASSERT_TRUE(table.BuildFromCells({}, 0, 0x7FFFFFFF));
  // RowsOf would loop 0x7FFFFFFF times here. GetRow gives null even for index 0, so a positive
  // m_nRows alone does not promise a row.
  EXPECT_EQ(table.m_nRows, 0x7FFFFFFF);
  EXPECT_EQ(table.m_nColumns, 0);
  EXPECT_EQ(table.GetRow(0), nullptr);
}

TEST_F(CsvTest, BuildFromCellsRefusesACellListOfAnotherSize) {
  testsupport::ExpectAssert("Sys_CNCsvFileW.cpp: bCountsValid", 5);
  qvk::t_NCsvCell a{1, u"a"};
  std::vector<qvk::t_NCsvCell*> cells = {&a, &a, &a};
  // Three cells are passed, so columns times rows must be 3 and neither count negative. 2 x 2 asks
  // for 4 cells and 2 x 1 for 2; -1 x -3 multiplies to 3 and is still refused.
  const struct { int columns, rows; } kBadCounts[] = {{2, 2}, {2, 1}, {0, 3}, {-1, -3}, {3, -1}};
  for (const auto& counts : kBadCounts) {
    SCOPED_TRACE(testing::Message() << counts.columns << " x " << counts.rows);
    qvk::CNCsvFileW table;
    ASSERT_TRUE(table.BuildFromCells(cells, 3, 1));
    EXPECT_FALSE(table.BuildFromCells(cells, counts.columns, counts.rows));
    EXPECT_EQ(table.m_nRows, 0);
    EXPECT_EQ(table.m_nColumns, 0);
    EXPECT_EQ(table.GetRow(0), nullptr);
  }
}

}  // namespace
