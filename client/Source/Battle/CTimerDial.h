// The own fighter's timer over the battle screen: a round face with a hand
// that turns clockwise from 12 o'clock as the timer fills, half a turn less
// one degree when full. Drawn with plain coloured triangles in the HUD
// states; nothing to load.
#pragma once

#include <d3d9.h>

#include <cstdint>

class CTimerDial {
 public:
  static constexpr float kFaceRadius = 20.0f;
  static constexpr float kHandLength = 17.0f;
  static constexpr float kHandHalfWidth = 2.5f;
  static constexpr float kFullTurnDegrees = 179.0f;
  static constexpr uint32_t kFaceColour = 0xFF283040;
  static constexpr uint32_t kHandColour = 0xFFF0D060;

  // Face and hand centred on the point; the ratio is cut to 0 ... 1.
  static void Draw(IDirect3DDevice9* pDevice, float fRatio, const float point[2]);
};
