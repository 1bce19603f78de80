/*
 * Links a system element to a character, keeps a private copy of that character and stores past
 * steps in a ring. SetCharaRef chooses the link, RefreshCharaCopy follows it to the character and
 * clones it, and RecordChara reads the character found by that refresh, so a refresh has to come
 * before recording.
 */
#include "CEffectParam_System.h"

#include "CCharaDrawCl.h"
#include "CEffectSrcParam_System.h"

#include <ZivA_CNImage.h>

#include <algorithm>

namespace {

// A ring longer than this is not an afterimage trail.
constexpr int64_t kMaxRing = 4096;

}  // namespace

CEffectParam_System::CEffectParam_System() : CEffectParam(kClass) {}

CEffectParam_System::~CEffectParam_System() {
  if (m_hCharaLink != nullptr) m_hCharaLink->Release();
  for (t_EffectAfterimageRecord& r : m_vecRing)
    if (r.m_hImage != nullptr) r.m_hImage->Release();
}

void CEffectParam_System::Setup(const CEffectSrcParam_System& s) {
  CEffectParam::Setup(s);
  m_trkCam = s.m_lstCamKeys;
  m_nRingFrame = -1;
  m_nAfterImages = s.m_nAfterImages;
  m_nAfterImageStep = s.m_nAfterImageStep;
  m_nReqPriority = s.m_nReqPriority;
  // Multiplied in 64 bits so large file values cannot overflow: 5 images with step 3 give 15
  // records, 2000 with step 4 are cut from 8000 to 4096, and a negative product gives an empty
  // ring.
  const int64_t ring = int64_t{m_nAfterImages} * m_nAfterImageStep;
  m_nRingSize = static_cast<int32_t>(std::clamp<int64_t>(ring, 0, kMaxRing));
  m_vecRing.assign(static_cast<size_t>(m_nRingSize), t_EffectAfterimageRecord{});
}

void CEffectParam_System::SetCharaRef(CharaLink** ppSlot) {
  // The element's own slot already holds the counted link, so the counts stay as they are.
  // Otherwise the new count is taken before the old one is dropped, because both may name the same
  // holder.
  if (ppSlot != &m_hCharaLink) {
    CharaLink* pNew = ppSlot != nullptr ? *ppSlot : nullptr;
    if (pNew != nullptr) pNew->AddRef();
    if (m_hCharaLink != nullptr) m_hCharaLink->Release();
    m_hCharaLink = pNew;
  }
  m_pCharaSrc = nullptr;
}

void CEffectParam_System::RefreshCharaCopy() {
  if (m_hCharaLink == nullptr) return;
  const CCharaDrawCl* pSrc = m_hCharaLink->GetObject();
  if (pSrc == m_pCharaSrc) {
    if (pSrc == nullptr) return;
    if (pSrc->IsSameLook(*pSrc) && (m_pCharaCopy == nullptr || pSrc->IsSameLook(*m_pCharaCopy))) return;
  }
  m_pCharaSrc = pSrc;
  // Motion, direction and loop time are read before the old copy is freed, so a change of look
  // does not restart the animation. The first copy takes them from the source.
  const CCharaDrawCl* pFrom = m_pCharaCopy != nullptr ? m_pCharaCopy.get() : pSrc;
  const int32_t nMotion = pFrom != nullptr ? pFrom->GetMotion() : 0;
  const int32_t nDir = pFrom != nullptr ? pFrom->GetDir() : 0;
  const int32_t nTime = pFrom != nullptr ? pFrom->GetAnim().GetTime().m_nLoopTime : 0;
  m_pCharaCopy.reset();
  if (pSrc == nullptr) return;
  m_pCharaCopy = CCharaDrawCl::Clone(*pSrc);
  if (m_pCharaCopy == nullptr) return;
  m_pCharaCopy->SetMotionDir(nMotion, nDir, false);
  m_pCharaCopy->GetAnim().SetTime(nTime);
}

t_EffectAfterimageRecord* CEffectParam_System::RingRecord(int32_t k) {
  if (k < 0 || m_vecRing.empty()) return nullptr;
  // With 15 records, step 17 lands on record 2 and overwrites step 2.
  return &m_vecRing[static_cast<size_t>(k) % m_vecRing.size()];
}

void CEffectParam_System::RecordChara(t_EffectAfterimageRecord* pRecord) const {
  // Without a source the record keeps what it held.
  if (m_pCharaSrc == nullptr) return;
  const CSprAnimTime& time = m_pCharaSrc->GetAnim().GetTime();
  pRecord->m_nAnimTime = time.m_nLoopTime;
  pRecord->m_nAnimTotal = time.m_nPlayTime;
  pRecord->m_nMotion = m_pCharaSrc->GetMotion();
  pRecord->m_nDir = m_pCharaSrc->GetDir();
}

void CEffectParam_System::RecordValues(t_EffectAfterimageRecord* pRecord) const {
  RecordStep(pRecord);
  pRecord->m_vBasePos = m_vBasePos;
}
