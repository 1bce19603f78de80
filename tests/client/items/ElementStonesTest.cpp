// Packed element levels read by field mask, and the table of element stones.
#include <gtest/gtest.h>

#include "Item/ElementStones.h"

#include <set>
#include <string>

namespace {

TEST(ElementLevels, EachMaskReadsItsOwnFourBits) {
  // The level is the masked field moved down to bit 0: 0x12345678 under 0x0000F000 leaves 0x5000,
  // read as 5. The 0xF0000000 rows need an unsigned shift, or 15 would come back sign-extended.
  const struct {
    uint32_t word, mask, level;
  } cases[] = {
      {0x12345678, 0x0000000F, 8}, {0x12345678, 0x000000F0, 7}, {0x12345678, 0x00000F00, 6},
      {0x12345678, 0x0000F000, 5}, {0x12345678, 0x000F0000, 4}, {0x12345678, 0x00F00000, 3},
      {0x12345678, 0x0F000000, 2}, {0x12345678, 0xF0000000, 1}, {0xF0000000, 0xF0000000, 15},
      {0x000000F0, 0x000000F0, 15}, {0x000000F0, 0x0000000F, 0}, {0xFFFFFFFF, 0x00F00000, 15},
  };
  for (const auto& c : cases) {
    // The mask goes first, though the rows list the word first; both are 32-bit values, so a swap
    // would still compile.
    EXPECT_EQ(GetNibbleByMask(c.mask, c.word), c.level) << std::hex << c.word << " " << c.mask;
  }
  for (uint32_t shift = 0; shift < 32; shift += 4) EXPECT_EQ(GetNibbleByMask(0xFu << shift, 0), 0u);
}

TEST(ElementStones, TheTableHoldsEachFieldOnceInItsFixedOrder) {
  std::set<uint32_t> masks;
  for (size_t i = 0; i < ElementStoneTable.size(); ++i) {
    EXPECT_EQ(ElementStoneTable[i].m_dwId, i);
    masks.insert(ElementStoneTable[i].m_dwLevelMask);
  }
  // The set folds equal masks, so eight rows with one repeated would count seven.
  EXPECT_EQ(masks.size(), 8u);
  // Row order is not bit order: row 6 reads bits 12 to 15, row 2 bits 4 to 7.
  const t_ElementStone& six = ElementStoneTable[6];
  EXPECT_EQ(six.m_dwLevelMask, 0x0000F000u);
  EXPECT_EQ(six.m_dwIconOffset, 37u);
  EXPECT_EQ(std::u16string(six.m_pszName), u"きしょうせき");
  EXPECT_EQ(ElementStoneTable[2].m_dwLevelMask, 0x000000F0u);
  EXPECT_EQ(ElementStoneTable[2].m_dwIconOffset, 59u);
  EXPECT_EQ(std::u16string(ElementStoneTable[7].m_pszName), u"こくしょうせき");
}

}  // namespace
