// How the battle view maps its positions onto the screen: scaled, then moved
// by an integer origin and a fractional offset, at one depth.
#pragma once

#include <cstdint>

struct t_BtlScreenMap {
  float m_fScale = 1.0f;
  int32_t m_nOriginX = 0;
  int32_t m_nOriginY = 0;
  float m_fOffsetX = 0.0f;
  float m_fOffsetY = 0.0f;
  float m_fDepth = 0.0f;

  float ScreenX(float x) const { return x * m_fScale + m_nOriginX + m_fOffsetX; }
  float ScreenY(float y) const { return y * m_fScale + m_nOriginY + m_fOffsetY; }
};
