#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCsvbFile.h"
#include "CsvbWriter.h"
#include "LeBytes.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "Sys_CNCsvFileW.h"

namespace {

using zorvtest::BuildCsvb;
using zorvtest::CsvbOptions;
using zorvtest::PutLE32;

const std::vector<std::vector<std::u16string>> kTable = {
    {u"id", u"名前", u""},
    {u"1", u"ボタン_OK", u"skin/button.tga"},
};

std::vector<std::u16string> Texts(const CCsvbFile& file) {
  std::vector<std::u16string> texts;
  for (const t_CsvbCell* cell : file.GetCells()) texts.push_back(cell->m_strText);
  return texts;
}

class CsvbFileTest : public ::testing::Test {
 protected:
  // Writes the bytes and loads them into a fresh object.
  bool LoadBytes(const std::string& bytes, CCsvbFile& file) {
    folder.Write("t.bcv", bytes);
    return file.Load("t.bcv");
  }
  ScratchFolder folder;
};

// Every form of the same table (8-bit or UTF-16 cells, enciphered, plain, and
// a cipher flag of 2 read as plain) gives the same wide cells, the empty cell
// included.
TEST_F(CsvbFileTest, EveryFormGivesTheSameCells) {
  const std::vector<std::u16string> expected = {u"id", u"名前", u"", u"1", u"ボタン_OK", u"skin/button.tga"};
  for (uint16_t version : {0, 1, 2, 3}) {
    for (uint32_t cipher : {0u, 1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "version " << version << " cipher " << cipher);
      CCsvbFile file;
      ASSERT_TRUE(LoadBytes(BuildCsvb(kTable, {version, cipher}), file));
      EXPECT_EQ(file.GetColumnCount(), 3);
      EXPECT_EQ(file.GetRowCount(), 2);
      EXPECT_EQ(Texts(file), expected);
      EXPECT_EQ(file.GetCell(1, 1)->m_strText, u"ボタン_OK");
      EXPECT_EQ(file.GetCell(0, 2)->m_dwLength, 0u);
      EXPECT_EQ(file.GetCell(2, 0), nullptr);
      qvk::CNCsvFileW csv;
      EXPECT_TRUE(csv.BuildFromCells(file.GetCells(), file.GetColumnCount(), file.GetRowCount()));
    }
  }
}

// A table laid out by hand: version 1, plain, two columns and one row: "ab"
// and the code page 932 bytes of "名" (96 BC).
TEST_F(CsvbFileTest, HandWrittenTable) {
  std::string bytes("CSVB\x01\0\0\0\0\0\0\0", 12);
  bytes += std::string("\x02\0\0\0\x01\0\0\0\0\0\0\0", 12);  // 2 columns, 1 row, plain
  bytes += std::string(8, '\0');
  bytes += std::string("\x02\0\0\0ab\x02\0\0\0\x96\xBC", 12);
  CCsvbFile file;
  ASSERT_TRUE(LoadBytes(bytes, file));
  EXPECT_EQ(Texts(file), (std::vector<std::u16string>{u"ab", u"名"}));
  EXPECT_EQ(file.GetCell(0, 0)->m_dwLength, 2u);

  CCsvbFile cut;
  EXPECT_FALSE(LoadBytes(bytes.substr(0, bytes.size() - 1), cut)) << "last cell one byte short";
  EXPECT_TRUE(cut.GetCells().empty());
  EXPECT_FALSE(LoadBytes(bytes.substr(0, 31), cut)) << "head one byte short";
  std::string magic = bytes;
  magic[3] = 'C';
  EXPECT_FALSE(LoadBytes(magic, cut));
}

// 0 rows or 0 columns: the table loads with its counts and no cells.
TEST_F(CsvbFileTest, EmptyTablesLoadWithTheirCounts) {
  const struct { uint32_t columns, rows; } cases[] = {{0, 0}, {5, 0}, {0, 2}, {0, 0x7FFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    std::string bytes = BuildCsvb({});
    PutLE32(bytes, 12, c.columns);
    PutLE32(bytes, 16, c.rows);
    CCsvbFile file;
    ASSERT_TRUE(LoadBytes(bytes, file));
    EXPECT_TRUE(file.GetCells().empty());
    EXPECT_EQ(file.GetColumnCount(), static_cast<int>(c.columns)) << "counts stay as read";
    EXPECT_EQ(file.GetRowCount(), static_cast<int>(c.rows));
    EXPECT_EQ(file.GetCell(0, 0), nullptr);
    qvk::CNCsvFileW table;
    EXPECT_TRUE(table.BuildFromCells(file.GetCells(), file.GetColumnCount(), file.GetRowCount()));
  }
  CCsvbFile file;
  EXPECT_FALSE(file.Load("missing.bcv"));
}

// Counts that no file of this size can back are refused with a line, and the
// object keeps the table it held: a negative count, and more cells than the
// bytes after the head hold at 4 bytes each (checked before anything is made).
TEST_F(CsvbFileTest, ImpossibleCountsAreRefused) {
  struct Case {
    uint32_t columns, rows;
    const char* line;
  };
  const Case cases[] = {
      {1, 1, "refused: more cells than the file holds"},
      {0x10000, 0x8000, "refused: more cells than the file holds"},
      {0, 0x80000000, "refused: a count above 2^31 - 1"},
      {0xFFFFFFFF, 1, "refused: a count above 2^31 - 1"},
      {1, 0xFFFFFFFF, "refused: a count above 2^31 - 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    LogCapture log(folder.Path());
    CCsvbFile file;
    ASSERT_TRUE(LoadBytes(BuildCsvb(kTable), file));
    std::string bytes = BuildCsvb({});
    PutLE32(bytes, 12, c.columns);
    PutLE32(bytes, 16, c.rows);
    EXPECT_FALSE(LoadBytes(bytes, file));
    EXPECT_NE(log.Text().find(c.line), std::string::npos) << log.Text();
    EXPECT_EQ(file.GetCells().size(), 6u);
    EXPECT_EQ(file.GetColumnCount(), 3);
    EXPECT_EQ(file.GetRowCount(), 2);
  }
}

// Cells at the limits pass; one unit more is refused, and a refused file
// leaves what the object held.
TEST_F(CsvbFileTest, CellLimits) {
  struct Case {
    uint16_t version;
    uint32_t cipher;
    size_t units;
    bool loads;
  };
  const Case cases[] = {
      {1, 0, 511, true}, {1, 0, 512, false}, {2, 0, 511, true}, {2, 0, 512, false},
      {1, 1, 511, true}, {1, 1, 513, false}, {2, 1, 511, true}, {2, 1, 513, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " cipher " << c.cipher << " units "
                                    << c.units);
    CCsvbFile file;
    ASSERT_TRUE(LoadBytes(BuildCsvb(kTable), file));
    const std::u16string text(c.units, u'x');
    EXPECT_EQ(LoadBytes(BuildCsvb({{text}}, {c.version, c.cipher}), file), c.loads);
    ASSERT_EQ(file.GetCells().size(), c.loads ? 7u : 6u) << "a second load appends";
    if (c.loads) {
      EXPECT_EQ(file.GetCells().back()->m_strText, text);
    }
  }
}

TEST_F(CsvbFileTest, RefusalsAreLogged) {
  LogCapture log(folder.Path());
  CCsvbFile file;
  EXPECT_FALSE(LoadBytes("CSVX" + std::string(28, '\0'), file));
  EXPECT_NE(log.Text().find("CSV-binary table t.bcv refused: wrong magic"), std::string::npos);
}

TEST_F(CsvbFileTest, EncipheredCellNotInWholeBlocksIsRefused) {
  std::string bytes = BuildCsvb({{u"abcdefgh"}}, {1, 1});
  PutLE32(bytes, 32, 7);
  bytes.erase(bytes.size() - 1);
  CCsvbFile file;
  EXPECT_FALSE(LoadBytes(bytes, file));
}

}  // namespace
