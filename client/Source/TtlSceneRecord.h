// One row of a title-scene table: the built-in tables and the scene CSV
// files both give records of this shape.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

struct t_TtlSceneRecord {
  static constexpr uint32_t kEnd = 0;
  static constexpr uint32_t kLayer = 1;
  static constexpr uint32_t kOverlayLayer = 2;  // built-in tables only
  static constexpr uint32_t kSprite = 3;
  static constexpr uint32_t kSprAnim = 4;

  uint32_t m_dwKind = kEnd;
  std::string m_strName;
  int32_t m_nOfsX = 0;
  int32_t m_nOfsY = 0;
  std::string m_strPackage;  // ".pkd" holding the animation
  std::string m_strAnim;     // ".amd" animation
  std::string m_strBank;     // ".bnd" image bank
  std::string m_strImage;    // a name in the bank, else a loose file
  RECT m_rcSrc{0, 0, 0, 0};
  uint32_t m_dwFormat = 0;  // texture format; 0 the image's own
  float m_fScale[3] = {1.0f, 1.0f, 1.0f};
};
