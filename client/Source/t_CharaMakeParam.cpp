#include "t_CharaMakeParam.h"

namespace {

// The low bytes of the looks from the lowest byte of the word up.
uint32_t PackLooks(const uint32_t* pLooks, int nCount) {
  uint32_t dwWord = 0;
  for (int i = 0; i < nCount; ++i) dwWord |= (pLooks[i] & 0xFF) << (8 * i);
  return dwWord;
}

}  // namespace

void t_CharaMakeParam::ToCharaKind(uint32_t (&adwOut)[kKindWords]) const {
  adwOut[0] = m_dwKind1;
  adwOut[1] = m_dwKind2;
  adwOut[2] = 1;
  adwOut[3] = PackLooks(m_adwLooks, 4);
  adwOut[4] = PackLooks(m_adwLooks + 4, 3);
  adwOut[5] = m_dwKind3;
}
