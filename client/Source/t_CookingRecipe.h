// One cooking recipe the own character has learned: its ingredients (item
// definition ids, 0 for none) and the proficiency, a percentage.
#pragma once

#include <cstdint>
#include <string>

struct t_CookingRecipe {
  static constexpr int kIngredients = 6;

  uint32_t m_dwId = 0;
  float m_fProficiency = 0.0f;
  std::u16string m_Name;
  std::u16string m_Text;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwType = 0;
  uint32_t m_adwIngredients[kIngredients] = {};
  // The non-zero ingredients.
  uint32_t m_dwIngredientCount = 0;

  // 1 below 25, 2 below 50, 3 below 75, 4 below 100, else 5.
  int GetGrade() const;
  void SetProficiency(float fProficiency) { m_fProficiency = fProficiency; }
};
