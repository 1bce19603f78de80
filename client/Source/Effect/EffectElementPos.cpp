/*
 * Adds an element's offset to the position of its base source, then lets two flags replace x or y.
 */
#include "EffectElementPos.h"

#include "CEffectObj.h"

namespace {

constexpr uint32_t kBaseIsTarget = 0x100;
constexpr uint32_t kScreenRight = 0x400;
constexpr uint32_t kOnGround = 0x10;

}  // namespace

qvk::CNVec3 GetEffectPos(const CEffectObj& obj, const CEffectParam& param, const qvk::CNVec3& offset) {
  const CEffectPosParamRef& base = (param.m_dwFlags & kBaseIsTarget) != 0 ? obj.m_refPos2 : obj.m_refPos;
  const qvk::CNVec3 at = base ? base->GetPos() : qvk::CNVec3();
  qvk::CNVec3 pos(at.x + offset.x, at.y + offset.y, at.z + offset.z);
  // The flags act after the sum, so the base's share is discarded: an offset x of -50 gives 750
  // wherever the source stands.
  if ((param.m_dwFlags & kScreenRight) != 0) pos.x = offset.x + 800.0f;
  if ((param.m_dwFlags & kOnGround) != 0) pos.y = offset.y;
  return pos;
}
