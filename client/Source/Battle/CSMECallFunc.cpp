/*
 * Drives one timed callback event: the start call comes while the elapsed time is still 0,
 * interval calls follow as time runs, and the end call comes just before End.
 */
#include "Battle/CSMECallFunc.h"

void CSMECallFunc::Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) {
  if (m_fElapsed == 0.0f) Call(PHASE_START);
  if (m_fDuration > 0.0f && m_fElapsed >= m_fDuration) {
    Call(PHASE_END);
    End(pNode, pHolder);
    return;
  }
  if (m_fInterval < 0.0f) {
    Call(PHASE_INTERVAL);
    if (m_fRepeat == 0.0f) m_fInterval = 0.0f;
  } else if (m_fInterval > 0.0f) {
    m_fAccumulator += dt;
    while (m_fInterval > 0.0f && m_fAccumulator >= m_fInterval) {
      m_fAccumulator -= m_fInterval;
      Call(PHASE_INTERVAL);
      if (m_fRepeat == 0.0f) m_fInterval = 0.0f;
    }
  }
  m_fElapsed += dt;
}
