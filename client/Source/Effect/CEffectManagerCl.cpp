/*
 * Passes the game's effect calls on to the system, and has the factory build each effect before
 * filing it there. Init must have stored a system first; before that and after Term the calls do
 * nothing or answer empty.
 */
#include "CEffectManagerCl.h"

#include "CEffectFactoryCl.h"
#include "CEffectSystemCl.h"
#include "CGameInterfaceCl.h"

CEffectManagerCl::~CEffectManagerCl() {
  if (m_pSystem != nullptr) Term();
}

bool CEffectManagerCl::Init(CEffectSystemCl* pSystem, CEffectFactoryCl* pFactory, uint8_t bDrawOn,
                            qvk::CNImageMap* pImageMap, EffectElemHook fnStart, EffectElemStepHook fnStep) {
  if (pSystem == nullptr) return false;
  m_pFactory = pFactory;
  m_pSystem = pSystem;
  // Without a game interface the system is started with both maps null.
  CImageBankMap* pBankMap = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
  qvk::CNPkdFileMap* pPkdMap = g_pGameInterface != nullptr ? g_pGameInterface->m_pPkdFileMap : nullptr;
  return pSystem->Init(bDrawOn, pFactory, pImageMap, pBankMap, pPkdMap, fnStart, fnStep);
}

void CEffectManagerCl::Term() {
  // The effects are cleared while the system is still up; the pointer nulled last keeps the
  // destructor from terminating it again.
  ClearEffects();
  if (m_pSystem != nullptr) m_pSystem->Term();
  m_pSystem = nullptr;
}

void CEffectManagerCl::Update() {
  if (m_pSystem != nullptr) m_pSystem->Update(1.0f);
}

void CEffectManagerCl::Draw(IDirect3DDevice9* pDevice, const CEffectView* pView) {
  if (m_pSystem != nullptr) m_pSystem->Draw(pDevice, pView);
}

ZSortDrawListPool* CEffectManagerCl::DrawSorted(IDirect3DDevice9* pDevice, const CEffectView* pView) {
  return m_pSystem != nullptr ? m_pSystem->DrawSorted(pDevice, pView) : nullptr;
}

void CEffectManagerCl::ClearEffects() {
  if (m_pSystem != nullptr) m_pSystem->ClearEffects();
}

CEffectCtrlObjRef CEffectManagerCl::StartEffect(uint32_t uEffectId, const CEffectPosParamRef& pos,
                                                const CEffectPosParamRef& pos2, uint8_t bCameraCtrl,
                                                int32_t nCatchUp) {
  if (m_pSystem == nullptr || m_pFactory == nullptr) return {};
  CEffectCtrlObjRef ctrl = m_pFactory->Create(uEffectId);
  if (!ctrl) return {};
  ctrl->m_refPos = pos;
  ctrl->m_refPos2 = pos2;
  ctrl->m_bCameraCtrl = bCameraCtrl;
  ctrl->m_uEffectId = uEffectId;
  // Zero and negative counts leave catch-up off.
  if (nCatchUp > 0) {
    ctrl->m_bCatchUp = 1;
    ctrl->m_nCatchUpFrames = nCatchUp;
  }
  // Added last, so the system receives the effect with its sources, id and catch-up count already
  // set.
  m_pSystem->AddEffect(ctrl);
  return ctrl;
}
