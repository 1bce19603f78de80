// The sprite-move events that drive a value over time: a straight blend, an
// accelerated move and a spiral. dt is whatever the tree's owner passes.
#pragma once

#include "Battle/ISprMoveEventBase.h"
#include "Battle/SprMoveSetters.h"

#include <cmath>

namespace sprmove {
inline float Blend(float a, float b, float t) {
  return (1.0f - t) * a + t * b;
}
inline qvk::CNVec3 Blend(const qvk::CNVec3& a, const qvk::CNVec3& b, float t) {
  return {Blend(a.x, b.x, t), Blend(a.y, b.y, t), Blend(a.z, b.z, t)};
}
// a + b x s per component.
inline qvk::CNVec3 AddScaled(const qvk::CNVec3& a, const qvk::CNVec3& b, float s) {
  return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s};
}
}  // namespace sprmove

template <class Setter, class T>
class CSMEvtLinearT : public CSMEDestroyBase {
 public:
  CSMEvtLinearT(const T& start, const T& end, float fDuration)
      : m_Start(start), m_End(end), m_fDuration(fDuration) {}

  void Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) override {
    // Time is added after the set, so the first update shows the start value. A duration of 0
    // makes 0/0, a NaN that fails the test below and goes straight to the end.
    const float t = m_fElapsed / m_fDuration;
    if (t < 1.0f) {
      Setter::Set(*pNode, sprmove::Blend(m_Start, m_End, t));
      m_fElapsed += dt;
      return;
    }
    // Setting m_End itself avoids landing beside it through rounding or a long last step.
    Setter::Set(*pNode, m_End);
    End(pNode, pHolder);
  }

  T m_Start;
  T m_End;
  float m_fDuration;
  float m_fElapsed = 0.0f;
};

template <class Setter, class T>
class CSMEvtAccelT : public CSMEDestroyBase {
 public:
  CSMEvtAccelT(const T& pos, const T& vel, const T& accel, float fDuration)
      : m_Pos(pos), m_Vel(vel), m_Accel(accel), m_fDuration(fDuration) {}

  void Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) override {
    // Velocity steps first and the position uses the new value: from rest with acceleration 10 and
    // dt 0.5, the velocity becomes 5 and the position moves 2.5. The path therefore depends on the
    // step size.
    m_Vel = sprmove::AddScaled(m_Vel, m_Accel, dt);
    m_Pos = sprmove::AddScaled(m_Pos, m_Vel, dt);
    Setter::Set(*pNode, m_Pos);
    m_fElapsed += dt;
    // Strictly greater, so a move that reaches the duration exactly gets one more step.
    if (m_fElapsed > m_fDuration) End(pNode, pHolder);
  }

  T m_Pos;
  T m_Vel;
  T m_Accel;
  float m_fDuration;
  float m_fElapsed = 0.0f;
};

template <class Setter, class T>
class CSMEvtScrewT : public CSMEDestroyBase {
 public:
  struct t_Spiral {
    float fRadius, fRadialSpeed, fRadialAccel;
    float fAngle, fAngularSpeed, fAngularAccel;  // radians
  };

  CSMEvtScrewT(const T& centre, const t_Spiral& spiral, float fDuration)
      : m_Centre(centre), m_Spiral(spiral), m_fDuration(fDuration) {}

  void Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) override {
    t_Spiral& s = m_Spiral;
    // Each speed is stepped before what it drives, as in CSMEvtAccelT.
    s.fRadialSpeed += s.fRadialAccel * dt;
    s.fRadius += s.fRadialSpeed * dt;
    s.fAngularSpeed += s.fAngularAccel * dt;
    s.fAngle += s.fAngularSpeed * dt;
    // Angle 0 lies on the +x side of the centre, and z stays the centre's; a radius of 10 at a
    // quarter turn gives (x, y + 10).
    Setter::Set(*pNode, T(m_Centre.x + std::cos(s.fAngle) * s.fRadius,
                          m_Centre.y + std::sin(s.fAngle) * s.fRadius, m_Centre.z));
    m_fElapsed += dt;
    if (m_fElapsed > m_fDuration) End(pNode, pHolder);
  }

  T m_Centre;
  t_Spiral m_Spiral;
  float m_fDuration;
  float m_fElapsed = 0.0f;
};
