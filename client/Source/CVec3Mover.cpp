/*
 * Prepares a paired linear move as start, target and per-frame step; Start leaves the current
 * vectors where they are until other code advances them.
 */
#include "CVec3Mover.h"

namespace {
qvk::CNVec3 Minus(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
}  // namespace

void CVec3Mover::Set(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  m_dwActive = 0;
  m_CurrentA = a;
  m_CurrentB = b;
}

void CVec3Mover::Start(const qvk::CNVec3& a, const qvk::CNVec3& b, int nFrames) {
  if (nFrames <= 0) {
    Set(a, b);
    return;
  }
  const float perFrame = 1.0f / static_cast<float>(nFrames);
  // Starting from the current vectors lets a new move take over midway without a jump; x from 2 to
  // 8 in 3 frames steps by 2.
  m_StartA = m_CurrentA;
  m_StartB = m_CurrentB;
  m_TargetA = a;
  m_TargetB = b;
  Vec3Scale(m_StepA, Minus(a, m_CurrentA), perFrame);
  Vec3Scale(m_StepB, Minus(b, m_CurrentB), perFrame);
  m_nFrame = 0;
  m_nFrames = nFrames;
  m_dwActive = 1;
}

qvk::CNVec3& Vec3Scale(qvk::CNVec3& out, const qvk::CNVec3& v, float s) {
  out = {v.x * s, v.y * s, v.z * s};
  return out;
}

qvk::CNVec3& Vec3Div(qvk::CNVec3& out, const qvk::CNVec3& v, float s) {
  // Works through the reciprocal, so s must not be 0.
  return Vec3Scale(out, v, 1.0f / s);
}
