// A character's server status: the first word, the two gauges with their
// maxima, the two flag words, the look (character resource set) and the
// speed value. Field and battle actors of one character share it through a
// counted reference.
#pragma once

#include <cstdint>

class CCharaStatus {
 public:
  uint32_t m_dwWord0 = 0;
  int32_t m_nGaugeA = 0;
  int32_t m_nGaugeAMax = 0;
  int32_t m_nGaugeB = 0;
  int32_t m_nGaugeBMax = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwFlags2 = 0;
  uint32_t m_dwLookId = 0;
  // Percent added to the walking speed (see CActorCl::GetMoveSpeed).
  int32_t m_nSpeed = 0;
};
