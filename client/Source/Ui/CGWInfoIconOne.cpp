/*
 * A button that plays one animation, advanced by each update and drawn by its owner through
 * GetAnim. OnCreate makes the player, so SetKind has to come after the window is created. The
 * object must live on the heap, as it deletes itself once its window is gone.
 */
#include "CGWInfoIconOne.h"

#include "CImageBankHandle.h"
#include "CInfoIconList.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <new>

CGWInfoIconOne::~CGWInfoIconOne() {
  ReleaseAnim();
}

int CGWInfoIconOne::OnCreate(const CGWCreateParams* params) {
  const int result = CGWButtonCtrl::OnCreate(params);
  // Without the player the icon stays, undrawn.
  m_pAnim.reset(new (std::nothrow) CSprAnim);
  return result;
}

int CGWInfoIconOne::OnDestroy() {
  ReleaseAnim();
  return CGWButtonCtrl::OnDestroy();
}

int CGWInfoIconOne::OnUpdate() {
  if (m_pAnim != nullptr) {
    m_pAnim->Update(1);
    m_pAnim->CheckLoaded();
  }
  return CGWButtonCtrl::OnUpdate();
}

void CGWInfoIconOne::PostNcDestroy() {
  delete this;
}

void CGWInfoIconOne::SetKind(uint32_t dwKind, CImageBankHandle* pBank, CSprAnimMap* pCache) {
  m_dwKind = dwKind;
  if (m_pAnim == nullptr || pCache == nullptr) {
    // The caller's use of the bank is taken over even when nothing can be played.
    if (pBank != nullptr) pBank->Release();
    return;
  }
  if (m_pData != nullptr) m_pData->Release();
  m_pData = nullptr;
  pCache->Get(&m_pData, CInfoIconList::AnimationOf(dwKind), nullptr, true);
  m_pAnim->SetAnim(m_pData, pBank, nullptr);
  if (pBank != nullptr) pBank->Release();
  m_pAnim->SetTime(0);
  m_pAnim->SetLoop(-1);
}

void CGWInfoIconOne::ReleaseAnim() {
  // The player lets go of the data before the data is released. Both pointers end up null, so the
  // destructor can run this again after OnDestroy.
  if (m_pAnim != nullptr) m_pAnim->Reset();
  m_pAnim.reset();
  if (m_pData != nullptr) m_pData->Release();
  m_pData = nullptr;
}
