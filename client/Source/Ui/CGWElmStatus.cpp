/*
 * Stacks four two-element rows that draw their own values, so nothing here needs refreshing when a
 * value changes.
 */
#include "CGWElmStatus.h"

int CGWElmStatus::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  RECT c;
  GetClientRect(&c);
  for (int k = 0; k < kRows; ++k) {
    if (!m_ElmPair[k].Create(GetUISystem(), nullptr, 4, 4 + kRowHeight * k, c.right - c.left, kRowHeight,
                             GWS_CHILD | GWS_VISIBLE, 0, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    // Row k takes elements 2k and 2k + 1: row 1 shows 2 and 3.
    m_ElmPair[k].SetElement(0, 2 * k);
    m_ElmPair[k].SetElement(1, 2 * k + 1);
  }
  // The marks for -100, 0 and +100 stand above the first gauge only.
  m_ElmPair[0].m_bShowScale = 1;
  return GW_RESULT_HANDLED;
}
