// Run-time values of a system element: camera keys, request priority and
// the afterimages of the character it copies.
#pragma once

#include "CEffectParam.h"

#include <Sys_TNref_object.h>

#include <memory>

class CCharaDrawCl;
class CEffectSrcParam_System;
class CImageBankMap;

// One step of a character element: the linked character's animation
// times, motion and direction, and the element's own values of that step.
struct t_EffectAfterimageRecord : t_EffectStepRecord {
  int32_t m_nAnimTime = 0;
  int32_t m_nAnimTotal = 0;
  int32_t m_nMotion = 0;
  int32_t m_nDir = 0;
  qvk::CNVec3 m_vBasePos;
};

class CEffectParam_System : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::System;

  using CharaLink = qvk::TNsync_ref_object<CCharaDrawCl>;

  CEffectParam_System();
  ~CEffectParam_System() override;
  void Setup(const CEffectSrcParam_System& src);
  // Takes the holder in the slot (a position source's link slot) with one
  // count; the next refresh makes a new copy.
  void SetCharaRef(CharaLink** ppSlot);
  // Keeps m_pCharaCopy a copy of the character the link names.
  void RefreshCharaCopy();
  // The ring record of step number k (0 or more): the record of k modulo
  // the ring size; null for a negative k or an empty ring.
  t_EffectAfterimageRecord* RingRecord(int32_t k);
  // The linked character's animation state into the record.
  void RecordChara(t_EffectAfterimageRecord* pRecord) const;
  // The element's own values of this step into the record.
  void RecordValues(t_EffectAfterimageRecord* pRecord) const;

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
