// One row of a list box.
#pragma once

#include <cstdint>
#include <string>

// Row flags.
constexpr uint32_t GWLB_ITEM_SELECTED = 0x1;
constexpr uint32_t GWLB_ITEM_HOT = 0x2;
// Set in the draw record when the row is offered for its tooltip.
constexpr uint32_t GWLB_ITEM_TOOLTIP = 0x10;

struct CGWListBoxItem {
  std::u16string m_strText;
  uint32_t m_dwColor = 0xFFFFFFFF;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwWord1 = 0;  // the owner's words, given back in the draw record
  uint32_t m_dwWord2 = 0;
};
