// The choices of the character being made in the character-select mode, and
// the six-word character-kind record the character drawing shows them with.
#pragma once

#include <cstdint>

struct t_CharaMakeParam {
  static constexpr int kKindWords = 6;

  uint32_t m_adwLead[2] = {0, 0};
  uint8_t m_abyBlock[68] = {};
  uint32_t m_dwKind1 = 1;
  uint32_t m_dwKind2 = 1;
  uint32_t m_dwKind3 = 1;
  // Only the low byte of each look counts.
  uint32_t m_adwLooks[7] = {};
  uint32_t m_dwLast = 1;

  // Word 1 kind 1, word 2 kind 2, word 3 1, word 4 the low bytes of looks
  // 1 to 4 from the lowest byte up, word 5 those of looks 5 to 7, word 6
  // kind 3.
  void ToCharaKind(uint32_t (&adwOut)[kKindWords]) const;
};
