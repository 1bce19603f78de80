/*
 * Advances the play and loop clocks by the same step and lets the loop clock decide when a pass
 * ends. CountPass reports the last pass once; its counter then stays at the count until SetLoop or
 * ResetTime clears it.
 */
#include "CSprAnimTime.h"

namespace {

// Two's-complement addition without signed overflow.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

int32_t CSprAnimTime::SetLoop(int32_t nCount) {
  m_nLoopCounter = 0;
  m_nLoopCount = nCount ? nCount : 1;
  return m_nLoopCount;
}

void CSprAnimTime::Reset() {
  ResetTime();
  m_nLength = 0;
  m_nLoopCount = 1;
}

bool CSprAnimTime::CountPass() {
  if (m_nLoopCount == -1 || m_nLoopCounter >= m_nLoopCount) return false;
  if (++m_nLoopCounter != m_nLoopCount) return false;
  m_nLoopTime = m_nLength;
  return true;
}

bool CSprAnimTime::Update(int32_t dt) {
  // The play time stays within 0 .. 2^31 - 1.
  m_nPlayTime = WrapAdd(m_nPlayTime, dt) & 0x7FFFFFFF;
  m_nLoopTime = WrapAdd(m_nLoopTime, dt);
  if (m_nLength == 0) return true;
  const bool forward = dt >= 0;
  if (forward ? m_nLoopTime < m_nLength : m_nLoopTime >= 0) return false;
  if (m_nLoopCount == -2) {
    if (m_nLength > 0) m_nLoopTime = forward ? m_nLength : 0;
    return false;
  }
  if (CountPass()) return true;
  // The loop time is carried into the next pass. With length 30 and a count of 3, reaching 35
  // forward gives 5, and reaching -4 backward gives 26.
  if (IsLooped() && m_nLength > 0) m_nLoopTime = forward ? m_nLoopTime % m_nLength : m_nLoopTime + m_nLength;
  return false;
}
