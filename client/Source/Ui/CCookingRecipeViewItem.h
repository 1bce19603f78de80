// One entry of the recipe list: the recipe's category, id, icon, name and
// proficiency stars.
#pragma once

#include <cstdint>
#include <string>

class CCookingRecipeViewItem {
 public:
  virtual ~CCookingRecipeViewItem() = default;

  uint8_t m_bValid = 0;
  int32_t m_nCategory = 0;
  uint32_t m_nRecipeId = 0;
  uint32_t m_nIconKind = 0;
  uint32_t m_nIconIndex = 0;
  int32_t m_nStars = 0;
  std::u16string m_Name;
  uint32_t m_dwData0 = 0;
  uint32_t m_dwData1 = 0;
  uint8_t m_bSelected = 0;
};
