/*
 * Keeps the link's count balanced: a copy adds one, the destructor gives one back, and SetLink
 * takes the new before dropping the old.
 */
#include "CEffectPosParam.h"

CEffectPosParam::CEffectPosParam(const CEffectPosParam& other)
    : m_hLink(other.m_hLink), m_fHeight(other.m_fHeight) {
  if (m_hLink != nullptr) m_hLink->AddRef();
}

CEffectPosParam::~CEffectPosParam() {
  if (m_hLink != nullptr) m_hLink->Release();
}

void CEffectPosParam::SetLink(EffectLink* hLink) {
  if (hLink == m_hLink) return;
  if (hLink != nullptr) hLink->AddRef();
  if (m_hLink != nullptr) m_hLink->Release();
  m_hLink = hLink;
}
