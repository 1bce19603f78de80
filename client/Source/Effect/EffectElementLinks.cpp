/*
 * Gives elements of types 25 and 26 their linked character and type 28 its sprite animation, then
 * moves both on with the element's age. LoadElementLinks fills the parameters once, and
 * StepElementLinks relies on what it left there: without a character copy nothing is recorded, and
 * without an animation object nothing is played. Either stage can end the element through Finish,
 * at the start for a missing second position source, in a step for an animation that has played
 * out.
 */
#include "EffectElementLinks.h"

#include "CCharaDrawCl.h"
#include "CEffectObj.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_System.h"
#include "CEffectPosParam.h"
#include "CEffectSystemCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

namespace {

constexpr uint32_t kLoadFlag = 0x1000;
constexpr uint32_t kLinkFromSecond = 0x100000;
constexpr int32_t kHoldLastFrame = -2;

bool IsCharaElement(const CEffectParam& p) {
  return p.m_nType == 25 || p.m_nType == 26;
}

void LinkChara(CEffectObj& obj, CEffectSystemCl& system, CEffectParam_System& p) {
  if (!obj.m_refPos) return;
  const CEffectPosParamRef& src = (p.m_dwTrackLoop & kLinkFromSecond) != 0 ? obj.m_refPos2 : obj.m_refPos;
  // The first source was tested above, so only the second can be empty here; an element that asks
  // for it without having one is finished.
  if (!src) {
    obj.Finish();
    return;
  }
  p.SetCharaRef(src->GetLink());
  p.m_fCharaHeight = src->GetHeight();
  p.RefreshCharaCopy();
  if (p.m_pCharaSrc == nullptr) return;
  p.m_pCharaBankMap = system.m_pBankMap;
  if (p.m_pCharaCopy != nullptr) p.m_pCharaCopy->SetMotion(p.m_pCharaSrc->GetMotion(), false);
}

void LoadSprAnim(CEffectSystemCl& system, CEffectParam_SprAnim& p) {
  p.m_pAnimBankMap = system.m_pBankMap;
  if (p.m_pAnimBankMap == nullptr) return;
  p.m_pSprAnim = std::make_unique<CSprAnim>();
  CSprAnimData* pData = nullptr;
  CImageBankHandle* hBank = nullptr;
  if (!p.m_strAnim.empty() && !p.m_strAnimImageBank.empty() && system.m_pSprAnimMap != nullptr) {
    system.m_pSprAnimMap->Get(&pData, p.m_strAnim.c_str(),
                              p.m_strAnimPackage.empty() ? nullptr : p.m_strAnimPackage.c_str(), true);
    p.m_pAnimBankMap->Open(&hBank, p.m_strAnimImageBank.c_str(), (p.m_dwImageFlags & kLoadFlag) != 0, false,
                           true, true);
  }
  if (pData != nullptr && hBank != nullptr) p.m_pSprAnim->SetAnim(pData, hBank, nullptr);
  // Both local references are given up on every path, also when only one of the two was found.
  if (pData != nullptr) pData->Release();
  if (hBank != nullptr) hBank->Release();
  // A half-loaded animation is dropped, so that the null pointer keeps StepElementLinks away from
  // it. The two pointers are only compared here, not followed, as they are already released.
  if (pData == nullptr || hBank == nullptr) p.m_pSprAnim.reset();
}

void StepChara(CEffectParam_System& p, int32_t t, int32_t n) {
  p.RefreshCharaCopy();
  if (p.m_pCharaSrc == nullptr || p.m_pCharaCopy == nullptr || p.m_nRingSize == 0) return;
  p.m_nRingFrame = t;
  // Each whole frame of the step gets its own record: t = 10 and n = 3 record for 10, 11 and 12. A
  // null record is passed over.
  for (int32_t i = 0; i < n; ++i)
    if (t_EffectAfterimageRecord* pRecord = p.RingRecord(t + i)) p.RecordChara(pRecord);
}

void StepSprAnim(CEffectObj& obj, CEffectParam_SprAnim& p, int32_t t, int32_t n) {
  CSprAnim& anim = *p.m_pSprAnim;
  if (anim.CheckLoaded() <= 0) return;
  // This runs once, on the first step that finds the animation loaded, so its time starts at the
  // element's age of that step and not at 0.
  if (p.m_bAnimStarted == 0) {
    anim.SetTime(t);
    anim.SetLoop(p.m_nAnimLoop);
    anim.m_dwFlip = 0;
    p.m_bAnimStarted = 1;
  }
  const CSprAnimTime& time = anim.GetTime();
  // A loop count of -2 keeps the element alive after the last loop; with other counts it ends once
  // the counter has reached the count.
  if (anim.Update(n) && time.m_nLoopCounter == time.m_nLoopCount && time.m_nLoopCount != kHoldLastFrame)
    obj.Finish();
}

}  // namespace

void LoadElementLinks(CEffectObj& obj, CEffectSystemCl& system) {
  CEffectParam* pParam = obj.m_refParam.Get();
  // The class alone does not decide: types 23 and 27 share the System class with 25 and 26 but
  // have no character link.
  if (auto* pSystemParam = EffectParamCast<CEffectParam_System>(pParam);
      pSystemParam && IsCharaElement(*pParam))
    LinkChara(obj, system, *pSystemParam);
  else if (auto* pAnimParam = EffectParamCast<CEffectParam_SprAnim>(pParam);
           pAnimParam && pParam->m_nType == 28)
    LoadSprAnim(system, *pAnimParam);
}

void StepElementLinks(CEffectObj& obj, int32_t t, int32_t n) {
  CEffectParam* pParam = obj.m_refParam.Get();
  if (auto* pSystemParam = EffectParamCast<CEffectParam_System>(pParam);
      pSystemParam && IsCharaElement(*pParam)) {
    if (obj.m_refPos) StepChara(*pSystemParam, t, n);
  } else if (auto* pAnimParam = EffectParamCast<CEffectParam_SprAnim>(pParam);
             pAnimParam && pParam->m_nType == 28 && pAnimParam->m_pSprAnim != nullptr) {
    StepSprAnim(obj, *pAnimParam, t, n);
  }
}
