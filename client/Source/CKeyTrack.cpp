/*
 * Plays timed keys into floats owned elsewhere: SetKeys copies the usable keys and shows the
 * first, then Evaluate finds the pair around a time and writes a held or blended value. The
 * targets must be set before SetKeys for that first write to arrive.
 */
#include "CKeyTrack.h"

#include <cmath>

void CKeyTrack::Write(float fValue1, float fValue2) {
  if (m_pTarget1) *m_pTarget1 = fValue1;
  if (m_pTarget2) *m_pTarget2 = fValue2;
}

void CKeyTrack::SetKeys(const t_KeyFrame* pKeys, int32_t nCount, uint32_t dwMode) {
  m_dwMode = dwMode;
  m_fLastTime = -1.0f;
  m_Keys.clear();
  for (int32_t i = 0; pKeys && i < nCount; ++i) {
    // Strictly rising times keep the divisor in Evaluate above zero; times 0, 10, 10, 20 leave two
    // keys.
    if (pKeys[i].fTime < 0.0f || pKeys[i].fTime <= m_fLastTime) break;
    m_Keys.push_back(pKeys[i]);
    m_fLastTime = pKeys[i].fTime;
  }
  if (pKeys && nCount > 0) Write(pKeys[0].fValue1, pKeys[0].fValue2);
}

void CKeyTrack::Evaluate(float fTime) {
  if (m_Keys.size() < 2) return;
  float t = fTime;
  // With the last key at 10, time 25 becomes 25 - 2 * 10 = 5.
  if (m_dwMode & KEYTRACK_LOOP) t = m_fLastTime > 0.0f ? t - std::trunc(t / m_fLastTime) * m_fLastTime : 0.0f;
  if (m_Keys.front().fTime >= t) {
    Write(m_Keys.front().fValue1, m_Keys.front().fValue2);
    return;
  }
  for (size_t i = 0; i + 1 < m_Keys.size(); ++i) {
    const t_KeyFrame& a = m_Keys[i];
    const t_KeyFrame& b = m_Keys[i + 1];
    // A held key ends where the next begins: at that time the next shows.
    if (!(a.fTime <= t && t < b.fTime)) continue;
    if (!(a.dwFlags & 1)) {
      Write(a.fValue1, a.fValue2);
      return;
    }
    const float f = (t - a.fTime) / (b.fTime - a.fTime);
    Write(a.fValue1 + (b.fValue1 - a.fValue1) * f, a.fValue2 + (b.fValue2 - a.fValue2) * f);
    return;
  }
  Write(m_Keys.back().fValue1, m_Keys.back().fValue2);
}
