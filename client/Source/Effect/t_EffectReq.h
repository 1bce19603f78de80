// One effect request of an effect holder. Copies hold their own count of
// the link.
#pragma once

#include "CEffectPosParam.h"

#include <Sys_CNVec.h>

#include <cstdint>

struct t_EffectReq {
  t_EffectReq() = default;
  t_EffectReq(const t_EffectReq& other);
  t_EffectReq& operator=(const t_EffectReq& other);
  ~t_EffectReq();

  // Holds the link (one count), letting go of the one held.
  void SetLink(EffectLink* hLink);

  uint32_t m_uEffectId = 0;
  uint8_t m_bImmediate = 0;  // starts beside a running effect of the holder
  uint8_t m_bUnique = 1;     // refused while the same id is queued or running
  qvk::CNVec3 m_vPos;
  const qvk::CNVec3* m_pFollow = nullptr;  // followed position; null: m_vPos
  qvk::CNVec3 m_vOffset;
  EffectLink* m_refLink = nullptr;  // given to the first position source
  qvk::CNVec3 m_vScale{1.0f, 1.0f, 1.0f};
  uint8_t m_bAlwaysDraw = 0;
  uint32_t m_uRunId = 0;
};
