/*
 * Checks a table of 256 palette entries that is made on demand and may be absent. SetPalette,
 * Clear and SetRange are run on palettes with and without a table, and Entries turns the outcome
 * into a vector for comparison. The fixture's m_source supplies the entries to copy.
 */
#include "AssertRecorder.h"
#include "Sys_CNPaletteEntry.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qvk::CNPaletteEntry;

class PaletteEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // All entries differ and none is 0 (entry 10 is 0xFF0A0A0A), so a copied entry cannot pass for
    // a cleared one or for its neighbour.
    for (DWORD i = 0; i < 256; ++i) m_source[i] = 0xFF000000u | i * 0x010101u;
  }

  // An empty vector means no table, which keeps that state apart from a table of 256 zeros.
  static std::vector<DWORD> Entries(const CNPaletteEntry& palette) {
    const DWORD* pTable = palette.GetPalette();
    return pTable != nullptr ? std::vector<DWORD>(pTable, pTable + 256) : std::vector<DWORD>();
  }

  DWORD m_source[256];
};

TEST_F(PaletteEntryTest, SetPaletteCopiesAllAndNullFreesTheTable) {
  CNPaletteEntry palette;
  EXPECT_EQ(palette.GetPalette(), nullptr);
  EXPECT_TRUE(palette.SetPalette(nullptr));  // nothing to free
  EXPECT_EQ(palette.GetPalette(), nullptr);

  EXPECT_TRUE(palette.SetPalette(m_source));
  EXPECT_EQ(Entries(palette), std::vector<DWORD>(m_source, m_source + 256));
  EXPECT_TRUE(palette.Clear());
  EXPECT_EQ(Entries(palette), std::vector<DWORD>(256, 0u));
  EXPECT_TRUE(palette.SetPalette(nullptr));
  EXPECT_EQ(palette.GetPalette(), nullptr);
}

TEST_F(PaletteEntryTest, SetRangeCopiesOnlyItsEntries) {
  CNPaletteEntry palette;
  // Clear makes the table when there is none, so there are 256 zeros to start from.
  ASSERT_TRUE(palette.Clear());
  // Both ends are inclusive: 10 to 10 copies one entry, 250 to 255 copies six.
  palette.SetRange(m_source, 10, 10);
  std::vector<DWORD> expected(256, 0u);
  expected[10] = m_source[10];
  EXPECT_EQ(Entries(palette), expected);

  palette.SetRange(m_source, 250, 255);
  for (int i = 250; i < 256; ++i) expected[i] = m_source[i];
  EXPECT_EQ(Entries(palette), expected);

  CNPaletteEntry fresh;
  fresh.SetRange(m_source, 0, 255);  // makes its table
  EXPECT_EQ(Entries(fresh), std::vector<DWORD>(m_source, m_source + 256));
}

TEST_F(PaletteEntryTest, SetRangeRefusesBadArguments) {
  // Each case runs on two palettes, which doubles the counts. Bad first indexes are -1 and 256,
  // bad last ones 256 and 300, so each range check fires 4 times; the pair 256..300 trips both.
  testsupport::ExpectAssert("Sys_CNPaletteEntry.cpp: pPalette != 0", 2);
  testsupport::ExpectAssert("Sys_CNPaletteEntry.cpp: iPalNoSt >= 0 && iPalNoSt <= 255", 4);
  testsupport::ExpectAssert("Sys_CNPaletteEntry.cpp: iPalNoEd >= 0 && iPalNoEd <= 255", 4);
  testsupport::ExpectAssert("Sys_CNPaletteEntry.cpp: iPalNoSt <= iPalNoEd", 2);
  const struct {
    bool nullSource;
    int first, last;
  } kCases[] = {{true, 0, 5}, {false, -1, 5}, {false, 5, 256}, {false, 10, 9}, {false, 256, 300}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.nullSource << " " << c.first << ".." << c.last);
    // A refused call must not make the table either.
    CNPaletteEntry untouched;
    untouched.SetRange(c.nullSource ? nullptr : m_source, c.first, c.last);
    EXPECT_EQ(untouched.GetPalette(), nullptr);

    CNPaletteEntry cleared;
    ASSERT_TRUE(cleared.Clear());
    cleared.SetRange(c.nullSource ? nullptr : m_source, c.first, c.last);
    EXPECT_EQ(Entries(cleared), std::vector<DWORD>(256, 0u));
  }
}

}  // namespace
