// Small helpers shared by the mode tasks and the drawing code.
#pragma once

#include <cstdint>

// The colour with its alpha times the factor (truncated, clamped to 0-255;
// a factor that is not a number gives 0); the colour bits stay.
uint32_t ScaleColorAlpha(uint32_t dwColor, float fFactor);

namespace qvk {
class CNKeyMapManager;
}
// The key (DirectInput key or extended key) is down in the current step's
// sample; false before the first sample.
bool IsKeyDownNow(const qvk::CNKeyMapManager& keys, uint16_t wKey);

struct IDirect3DDevice9;
// World, view and projection set to the identity: drawing in screen space.
void SetIdentityTransforms(IDirect3DDevice9* pDevice);
