// The world position of an element: its base position source (the second
// with flag 0x100, else the first) plus an offset; flag 0x400 puts x at the
// offset's x + 800, flag 0x10 keeps the offset's y alone. Inline: every
// element's step asks for it, some twice.
#pragma once

#include "CEffectObj.h"

#include <Sys_CNVec.h>

inline qvk::CNVec3 GetEffectPos(const CEffectObj& obj, const CEffectParam& param, const qvk::CNVec3& offset) {
  constexpr uint32_t kBaseIsTarget = 0x100, kScreenRight = 0x400, kOnGround = 0x10;
  const CEffectPosParamRef& base = (param.m_dwFlags & kBaseIsTarget) != 0 ? obj.m_refPos2 : obj.m_refPos;
  const qvk::CNVec3 at = base ? base->GetPos() : qvk::CNVec3();
  qvk::CNVec3 pos(at.x + offset.x, at.y + offset.y, at.z + offset.z);
  if ((param.m_dwFlags & kScreenRight) != 0) pos.x = offset.x + 800.0f;
  if ((param.m_dwFlags & kOnGround) != 0) pos.y = offset.y;
  return pos;
}
