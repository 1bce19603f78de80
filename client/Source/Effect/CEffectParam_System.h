// Run-time values of a system element: camera keys, request priority and
// the afterimages of the character it copies.
#pragma once

#include "CEffectParam.h"

#include <Sys_TNref_object.h>

#include <memory>

class CCharaDrawCl;
class CEffectSrcParam_System;
class CImageBankMap;

// One frame of a copied character for the afterimages.
struct t_EffectAfterimageRecord {
  qvk::CNVec3 m_vPos;
  int32_t m_nMotion = 0;
  int32_t m_nDir = 0;
  int32_t m_nTime = 0;
  uint8_t m_bHasImage = 0;
};

class CEffectParam_System : public CEffectParam {
 public:
  using CharaLink = qvk::TNsync_ref_object<CCharaDrawCl>;

  CEffectParam_System();
  ~CEffectParam_System() override;
  void Setup(const CEffectSrcParam_System& src);
  // Takes the holder in the slot (a position source's link slot) with one
  // count; the next refresh makes a new copy.
  void SetCharaRef(CharaLink** ppSlot);
  // Keeps m_pCharaCopy a copy of the character the link names.
  void RefreshCharaCopy();

  int32_t m_nReqPriority = 0;
  std::vector<t_EffectKeyCamera> m_trkCam;
  CharaLink* m_hCharaLink = nullptr;          // one count held
  const CCharaDrawCl* m_pCharaSrc = nullptr;  // last copied, not owned
  std::unique_ptr<CCharaDrawCl> m_pCharaCopy;
  float m_fCharaHeight = 0.0f;
  CImageBankMap* m_pCharaBankMap = nullptr;  // not owned
  qvk::CNVec3 m_vBasePos;
  int32_t m_nAfterImages = 0;
  int32_t m_nAfterImageStep = 1;
  int32_t m_nRingFrame = 0;
  int32_t m_nRingSize = 0;
  std::vector<t_EffectAfterimageRecord> m_vecRing;
};
