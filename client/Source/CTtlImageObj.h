// An object of the title scene placed at a position, with its own alpha.
#pragma once

#include "CTtlObj.h"

class CTtlImageObj : public CTtlObj {
 public:
  void SetPos(float x, float y, float z) {
    m_fPos[0] = x;
    m_fPos[1] = y;
    m_fPos[2] = z;
  }
  const float* GetPos() const { return m_fPos; }

  float m_fPos[3] = {0.0f, 0.0f, 0.0f};
  float m_fAlpha = 1.0f;
};
