/*
 * Plays up to two sprite animations, one for an index and one for a group, as a single icon drawn
 * from a shared image bank. Create loads the bank and the animation data and gives the caller a
 * finished icon or null. Update then advances both animations and tells when the icon is over, and
 * Draw puts them at the same place and scale.
 */
#include "CEmotionIcon.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <string>

namespace {

bool IsEmpty(const char* psz) {
  return psz == nullptr || psz[0] == '\0';
}

std::string Resource(const char* pszName) {
  return std::string("resource/") + pszName;
}

// Advances one step and drives loading; true when its pass has been played.
bool StepEnded(CSprAnim* pAnim) {
  // A missing animation counts as ended, so an icon with just one lasts as long as that one.
  if (pAnim == nullptr) return true;
  pAnim->Update(1);
  pAnim->CheckLoaded();
  const CSprAnimTime& time = pAnim->GetTime();
  // With a loop count of -2 the end is never reported, whatever the counter says.
  return time.m_nLoopCounter == time.m_nLoopCount && time.m_nLoopCount != -2;
}

}  // namespace

CEmotionIcon* CEmotionIcon::Create(CSprAnimMap* pCache, CImageBankMap* pBankMap, const char* pszPackage,
                                   const char* pszIndexAnim, const char* pszGroupAnim) {
  auto* pIcon = new CEmotionIcon;
  if (pIcon->Load(pCache, pBankMap, pszPackage, pszIndexAnim, pszGroupAnim)) return pIcon;
  // After a failed Load the destructor releases whatever had been obtained by then.
  delete pIcon;
  return nullptr;
}

CEmotionIcon::~CEmotionIcon() {
  // The animations were given the data and the bank as plain pointers, so they go before those are
  // released.
  m_pIndexAnim.reset();
  m_pGroupAnim.reset();
  if (m_pIndexData) m_pIndexData->Release();
  if (m_pGroupData) m_pGroupData->Release();
  if (m_pBank) m_pBank->Release();
}

bool CEmotionIcon::Load(CSprAnimMap* pCache, CImageBankMap* pBankMap, const char* pszPackage,
                        const char* pszIndexAnim, const char* pszGroupAnim) {
  if (pCache == nullptr || pBankMap == nullptr) return false;
  pBankMap->Open(&m_pBank, "resource/emotion.bnd", false, false, false, true);
  // With a package, the index animation keeps its bare name and the package gets the resource
  // path; without one, the animation is itself a file there. The group animation is a file of its
  // own in both cases.
  if (!IsEmpty(pszPackage)) {
    if (!IsEmpty(pszIndexAnim)) pCache->Get(&m_pIndexData, pszIndexAnim, Resource(pszPackage).c_str(), true);
  } else if (!IsEmpty(pszIndexAnim)) {
    pCache->Get(&m_pIndexData, Resource(pszIndexAnim).c_str(), nullptr, true);
  }
  if (!IsEmpty(pszGroupAnim)) pCache->Get(&m_pGroupData, Resource(pszGroupAnim).c_str(), nullptr, true);
  // One animation is enough, but the bank is required, since MakeAnim passes it to each.
  if (m_pBank == nullptr || (m_pIndexData == nullptr && m_pGroupData == nullptr)) return false;
  if (m_pIndexData) m_pIndexAnim = MakeAnim(m_pIndexData);
  if (m_pGroupData) m_pGroupAnim = MakeAnim(m_pGroupData);
  return true;
}

std::unique_ptr<CSprAnim> CEmotionIcon::MakeAnim(CSprAnimData* pData) const {
  auto anim = std::make_unique<CSprAnim>();
  anim->SetAnim(pData, m_pBank, nullptr);
  anim->SetTime(0);
  anim->SetLoop(0);
  return anim;
}

bool CEmotionIcon::Update() {
  // Both results are stored before they are combined; calling the two inside the && would stop the
  // group animation from advancing until the index one had ended.
  const bool indexEnded = StepEnded(m_pIndexAnim.get());
  const bool groupEnded = StepEnded(m_pGroupAnim.get());
  return indexEnded && groupEnded;
}

void CEmotionIcon::Draw(IDirect3DDevice9* pDevice, const float pos[2], float scale) {
  const float at[3] = {pos[0], pos[1], 1.0f};
  const float scales[2] = {scale, scale};
  // The index animation is drawn first and the group animation after it.
  for (CSprAnim* pAnim : {m_pIndexAnim.get(), m_pGroupAnim.get()})
    if (pAnim) pAnim->Draw(pDevice, at, scales, 0xFFFFFFFF, 0, 0);
}
