/*
 * Provides stateless helpers that fade a colour, test a key and reset the device's transforms.
 */
#include "ModeHelpers.h"

#include <Dx8_CNKeyMapManager.h>
#include <Sys_CNEtc.h>
#include <d3d9.h>

#include <cmath>

uint32_t ScaleColorAlpha(uint32_t dwColor, float fFactor) {
  // fmax drops a factor that is not a number (data may hold one): alpha 0.
  const float alpha = std::fmin(std::fmax(static_cast<float>(dwColor >> 24) * fFactor, 0.0f), 255.0f);
  // For 0x80FFFFFF and a factor of 0.5, alpha 128 becomes 64, giving 0x40FFFFFF.
  return (dwColor & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
}

bool IsKeyDownNow(const qvk::CNKeyMapManager& keys, uint16_t wKey) {
  // The state id is tested first, as a negative one means there is no sample to read. The bit 0x80
  // marks a held key.
  return keys.GetKeyMapStateID() >= 0 && (keys.GetCurrentState().m_byKeyState[wKey] & 0x80) != 0;
}

void SetIdentityTransforms(IDirect3DDevice9* pDevice) {
  for (const D3DTRANSFORMSTATETYPE transform : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
    pDevice->SetTransform(transform, qvk::NGetIdentityMatrix());
}
