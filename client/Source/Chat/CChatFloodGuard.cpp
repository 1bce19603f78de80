/*
 * Counts consecutive sends of one text and refuses further repeats until the run is old enough to
 * restart; a different text starts a new run at once.
 */
#include "CChatFloodGuard.h"

namespace {

constexpr uint32_t kFreeRepeats = 3;
constexpr uint32_t kRunMs = 10000;

}  // namespace

bool CChatFloodGuard::Check(const char16_t* pszText, uint32_t dwNow) {
  if (pszText == nullptr || *pszText == 0) return false;
  const bool bRepeat = m_dwRunStart != 0 && m_RunText == pszText;
  if (bRepeat && ++m_dwRunCount > kFreeRepeats) {
    // The signed difference still works when the millisecond clock wraps past zero.
    if (static_cast<int32_t>(dwNow - (m_dwRunStart + kRunMs)) < 0) return false;
    m_dwRunStart = dwNow;
    m_dwRunCount = 1;
  } else if (!bRepeat) {
    m_RunText = pszText;
    m_dwRunStart = dwNow;
    m_dwRunCount = 1;
  }
  m_LastText = pszText;
  m_dwLastTime = dwNow;
  return true;
}
