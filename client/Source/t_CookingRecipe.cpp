/*
 * Grades proficiency in steps of 25, with each bound belonging to the higher grade: 25.0 gives 2.
 */
#include "t_CookingRecipe.h"

int t_CookingRecipe::GetGrade() const {
  if (m_fProficiency < 25.0f) return 1;
  if (m_fProficiency < 50.0f) return 2;
  if (m_fProficiency < 75.0f) return 3;
  if (m_fProficiency < 100.0f) return 4;
  return 5;
}
