// Eight element levels packed four bits each into one word, and the eight
// element stones that raise one element each.
#pragma once

#include <array>
#include <cstdint>

// The level in the field the mask selects (0 to 15); 0 for the word 0.
uint32_t GetNibbleByMask(uint32_t mask, uint32_t word);

struct t_ElementStone {
  uint32_t m_dwId;          // the entry's index
  uint32_t m_dwIconOffset;  // added to the window's element-stone icon base
  uint32_t m_dwLevelMask;   // the field of the element the stone raises
  const char16_t* m_pszName;
};

extern const std::array<t_ElementStone, 8> ElementStoneTable;

// The eight elements in the order the windows list them (water, thunder,
// fire, ice, wind, earth, light, dark): each one's caption and the field of
// its level in the packed word.
struct t_ElementRow {
  const char16_t* m_pszCaption;
  uint32_t m_dwLevelMask;
};
extern const std::array<t_ElementRow, 8> ElementRows;
