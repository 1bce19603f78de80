/*
 * Copies and destroys effect requests so that each holds its own count of its link; every change
 * of the link goes through SetLink.
 */
#include "t_EffectReq.h"

t_EffectReq::t_EffectReq(const t_EffectReq& other) {
  *this = other;
}

t_EffectReq& t_EffectReq::operator=(const t_EffectReq& other) {
  if (this == &other) return *this;
  m_uEffectId = other.m_uEffectId;
  m_bImmediate = other.m_bImmediate;
  m_bUnique = other.m_bUnique;
  m_vPos = other.m_vPos;
  m_pFollow = other.m_pFollow;
  m_vOffset = other.m_vOffset;
  SetLink(other.m_refLink);
  m_vScale = other.m_vScale;
  m_bAlwaysDraw = other.m_bAlwaysDraw;
  m_uRunId = other.m_uRunId;
  return *this;
}

t_EffectReq::~t_EffectReq() {
  SetLink(nullptr);
}

void t_EffectReq::SetLink(EffectLink* hLink) {
  if (hLink == m_refLink) return;
  // Counted before the old link is released, so the new one survives even if the old held its last
  // count.
  if (hLink != nullptr) hLink->AddRef();
  if (m_refLink != nullptr) m_refLink->Release();
  m_refLink = hLink;
}
