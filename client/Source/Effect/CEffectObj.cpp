/*
 * Steps and draws one element through function pointers, with the parameters deciding when it
 * starts and ends. The base Finish only sets a flag, after which Update and Draw do nothing; the
 * object itself stays until its references go.
 */
#include "CEffectObj.h"

#include "EffectSoundCueStop.h"

CEffectObj::CEffectObj(CEffectSystem* pSystem) : m_pSystem(pSystem) {}

CEffectObj::~CEffectObj() {
  StopEffectSoundCues(*this, true);
  SetCtrl(nullptr);
}

void CEffectObj::SetCtrl(EffectCtrlLink* pLink) {
  if (pLink == m_refCtrl) return;
  if (pLink != nullptr) pLink->AddRef();
  if (m_refCtrl != nullptr) m_refCtrl->Release();
  m_refCtrl = pLink;
}

bool CEffectObj::Init() {
  return m_fnInit != nullptr ? m_fnInit(this) : true;
}

void CEffectObj::Update(float fStep) {
  // The conversions truncate toward zero, as trunc would.
  if (m_bFinished != 0 || fStep < 1.0f) return;
  // m_nFrame is only read here: frame 9 with a step of 1.5 gives 10. The 64-bit result leaves room
  // above the 32-bit frame count.
  const int64_t f = static_cast<int64_t>(static_cast<double>(m_nFrame) + fStep);
  const bool bHeld = m_bCatchUp != 0 && f < m_nCatchUpFrames;
  const CEffectParam* pParam = m_refParam.Get();
  // With a delay of 10 and steps of 1, frame 9 is the first to run; returning here also skips the
  // end by age.
  if (pParam != nullptr && f < pParam->m_nDelay) return;
  if (m_fnUpdate != nullptr) m_fnUpdate(this, fStep);
  if (!bHeld) {
    if (m_fnSoundCue != nullptr) m_fnSoundCue(this);
    if (m_fnHitBox != nullptr) m_fnHitBox(this);
  }
  // The callbacks still run on the last step: a life of 60 ends at f = 60, and a life of 0 or less
  // sets no end by age.
  if (pParam != nullptr && pParam->m_nLife > 0 && f >= pParam->m_nLife) Finish();
}

int32_t CEffectObj::Draw(IDirect3DDevice9* pDevice, const CEffectView* pView) {
  if (m_bFinished == 0 && m_fnDraw != nullptr && m_bVisible != 0) m_fnDraw(pDevice, pView, this);
  return 0;
}

bool CEffectObj::IsHitBoxOn() const {
  return m_refParam && (m_refParam->m_dwFlags & FLAG_HITBOX) != 0;
}

void CEffectObj::SetFirstPos(const qvk::CNVec3& pos) {
  if (m_refPos) m_refPos->SetPos(pos);
}

void CEffectObj::SetSecondPos(const qvk::CNVec3& pos) {
  if (m_refPos2) m_refPos2->SetPos(pos);
}

int32_t CEffectObj::GetDrawPriority() const {
  return m_refParam ? m_refParam->m_nDrawPriority : 5;
}
