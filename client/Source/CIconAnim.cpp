/*
 * Fetches named animation data through a cache it is given and builds separate looping animations
 * from it; Load should succeed before CreateSprAnim is used.
 */
#include "CIconAnim.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

CIconAnim::~CIconAnim() {
  if (m_pData != nullptr) m_pData->Release();
}

bool CIconAnim::Load(const char* pszName) {
  if (m_pCache == nullptr) return false;
  m_pCache->Get(&m_pData, pszName, kPackage, true);
  return m_pData != nullptr;
}

std::unique_ptr<CSprAnim> CIconAnim::CreateSprAnim(CImageBankMap* pBankMap) const {
  CImageBankHandle* pBank = nullptr;
  // Without a map the bank stays null and the animation is still created and returned.
  if (pBankMap != nullptr) pBankMap->Open(&pBank, kBank, false, false, false, true);
  auto anim = std::make_unique<CSprAnim>();
  anim->SetAnim(m_pData, pBank, nullptr);
  anim->SetTime(0);
  anim->SetLoop(-1);
  if (pBank != nullptr) pBank->Release();  // the animation holds its own use
  return anim;
}
