/*
 * Reads single levels out of the packed word and holds the two element tables, which are ordered
 * differently: match their entries by mask, not by index.
 */
#include "ElementStones.h"

#include <bit>

uint32_t GetNibbleByMask(uint32_t mask, uint32_t word) {
  if (word == 0 || mask == 0) return 0;
  // Mask 0x00000F00 on word 0x00000A50 leaves 0xA00, shifted by 8 to 10. A zero mask must be
  // turned away above, since it would ask for a shift by 32.
  return (word & mask) >> std::countr_zero(mask);
}

const std::array<t_ElementStone, 8> ElementStoneTable = {{
    {0, 45, 0x0000000F, u"すいしょうせき"},
    {1, 48, 0x000F0000, u"せきしょうせき"},
    {2, 59, 0x000000F0, u"りょくしょうせき"},
    {3, 50, 0x00F00000, u"はくしょうせき"},
    {4, 42, 0x00000F00, u"ししょうせき"},
    {5, 47, 0x0F000000, u"せいしょうせき"},
    {6, 37, 0x0000F000, u"きしょうせき"},
    {7, 40, 0xF0000000, u"こくしょうせき"},
}};

const std::array<t_ElementRow, 8> ElementRows = {{
    {u"水属性", 0x0000000F},
    {u"雷属性", 0x00000F00},
    {u"火属性", 0x000F0000},
    {u"氷属性", 0x0F000000},
    {u"風属性", 0x000000F0},
    {u"地属性", 0x0000F000},
    {u"光属性", 0x00F00000},
    {u"闇属性", 0xF0000000},
}};
