// The values an element's description and its running parameters share:
// the description gives them, the running copy starts from them. What only
// the element's start reads is apart (t_EffectElementStartValues), so that
// the running copy can keep it out of the lines every step reads.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>

struct t_EffectElementValues {
  int32_t m_nType = 0;
  int32_t m_nLife = 0;
  // With the type and life, what every step reads: the first cache lines.
  uint32_t m_dwFlags = 0;
  int32_t m_nDelay = 0;
  int32_t m_nHitValue = 0;
  qvk::CNVec3 m_vPos;
  qvk::CNVec3 m_vVel;
  qvk::CNVec3 m_vAccel;
  qvk::CNVec3 m_vRot;
  qvk::CNVec3 m_vRotVel;
  qvk::CNVec3 m_vRotAccel;
  qvk::CNVec3 m_vScale{1.0f, 1.0f, 1.0f};
  qvk::CNVec3 m_vScaleVel;
  qvk::CNVec3 m_vScaleAccel;
  float m_afColorRate01[4] = {};
  float m_afColorRate23[4] = {};
  int32_t m_rcTex[4] = {};
  uint32_t m_dwImageFlags = 0;
  uint32_t m_dwTrackLoop = 0;
  int32_t m_nFollowMode = 0;
  int32_t m_nBlend = 0;
  int32_t m_nDrawPriority = 5;
  int32_t m_nFadeIn = 0;
  int32_t m_nHold = 0;
  int32_t m_nPassEffectId = 0;
  int32_t m_nGroundEffectId = 0;
  uint32_t m_dwColor0 = 0xFFFFFFFF;
  uint32_t m_dwColor1 = 0xFFFFFFFF;
  uint32_t m_dwColor2 = 0;
  uint32_t m_dwColor3 = 0;
  float m_afTexScroll[2] = {};
  qvk::CNVec3 m_vBounce{0.5f, -0.5f, 0.5f};
};
