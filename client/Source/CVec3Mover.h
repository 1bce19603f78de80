// A frame-counted linear move of two 3-vectors (the battle camera's eye and
// target); the camera advances it, this class holds its state.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>

class CVec3Mover {
 public:
  // Stops moving and puts both vectors where given.
  void Set(const qvk::CNVec3& a, const qvk::CNVec3& b);
  // Moves from the current vectors to a and b in nFrames steps; 0 or fewer is Set.
  void Start(const qvk::CNVec3& a, const qvk::CNVec3& b, int nFrames);

  uint32_t m_dwActive = 0;
  qvk::CNVec3 m_StartA, m_TargetA, m_StepA;
  qvk::CNVec3 m_StartB, m_TargetB, m_StepB;
  int m_nFrame = 0;
  int m_nFrames = 0;
  qvk::CNVec3 m_CurrentA;
  qvk::CNVec3 m_CurrentB{0.08726646f, 0.0f, 0.0f};  // five degrees in radians
};

// out = v * s, and out = v * (1 / s); both return out.
qvk::CNVec3& Vec3Scale(qvk::CNVec3& out, const qvk::CNVec3& v, float s);
qvk::CNVec3& Vec3Div(qvk::CNVec3& out, const qvk::CNVec3& v, float s);

using CVec3PairMove = CVec3Mover;
