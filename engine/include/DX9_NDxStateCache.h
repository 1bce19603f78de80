// The one way the system changes Direct3D state: setters that skip a change
// the attached device already has (read back unless the device is pure),
// the eight blend presets, and the viewport helpers.
#pragma once

#include <d3d9.h>

namespace qvk {

// The graphics object attaches its device right after creating it; read-back
// is allowed unless the device is pure.
void NDxStateCacheAttach(IDirect3DDevice9* pDevice, bool bAllowReadBack);
// Before the device is released.
void NDxStateCacheDetach(IDirect3DDevice9* pDevice);

namespace detail {
// The attached device while it is set without reading back; else null.
extern IDirect3DDevice9* g_pSetDirectly;
// The setters' other calls: read back first, or another device.
HRESULT SetRenderStateChecked(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state, DWORD value);
HRESULT SetSamplerStateChecked(IDirect3DDevice9* pDevice, DWORD sampler, D3DSAMPLERSTATETYPE type,
                               DWORD value);
HRESULT SetTextureStageStateChecked(IDirect3DDevice9* pDevice, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                    DWORD value);
HRESULT SetTextureChecked(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DBaseTexture9* pTexture);
HRESULT SetFVFChecked(IDirect3DDevice9* pDevice, DWORD fvf);
}  // namespace detail

// A frame sets states by the hundred thousand: the attached device without
// read-back is set straight from the caller.
inline HRESULT NDxSetRenderState(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state, DWORD value) {
  if (pDevice == detail::g_pSetDirectly) [[likely]]
    return pDevice->SetRenderState(state, value);
  return detail::SetRenderStateChecked(pDevice, state, value);
}
inline HRESULT NDxSetSamplerState(IDirect3DDevice9* pDevice, DWORD sampler, D3DSAMPLERSTATETYPE type,
                                  DWORD value) {
  if (pDevice == detail::g_pSetDirectly) [[likely]]
    return pDevice->SetSamplerState(sampler, type, value);
  return detail::SetSamplerStateChecked(pDevice, sampler, type, value);
}
inline HRESULT NDxSetTextureStageState(IDirect3DDevice9* pDevice, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                       DWORD value) {
  if (pDevice == detail::g_pSetDirectly) [[likely]]
    return pDevice->SetTextureStageState(stage, type, value);
  return detail::SetTextureStageStateChecked(pDevice, stage, type, value);
}
inline HRESULT NDxSetTexture(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DBaseTexture9* pTexture) {
  if (pDevice == detail::g_pSetDirectly) [[likely]]
    return pDevice->SetTexture(stage, pTexture);
  return detail::SetTextureChecked(pDevice, stage, pTexture);
}
inline HRESULT NDxSetFVF(IDirect3DDevice9* pDevice, DWORD fvf) {
  if (pDevice == detail::g_pSetDirectly) [[likely]]
    return pDevice->SetFVF(fvf);
  return detail::SetFVFChecked(pDevice, fvf);
}

// Blend op, source and destination factor of preset 0-7 (0: ordinary alpha
// blending); ALPHABLENDENABLE is left alone.
HRESULT NDxSetBlendMode(IDirect3DDevice9* pDevice, int nPreset);

// A viewport clipped at the left and top edges only; *pbNonEmpty (optional)
// tells whether it was set with a non-zero width and height.
HRESULT NDxSetViewport(IDirect3DDevice9* pDevice, int x, int y, int width, int height, float fMinZ,
                       float fMaxZ, bool* pbNonEmpty);
HRESULT NDxSetViewportRect(IDirect3DDevice9* pDevice, const RECT* prcViewport, float fMinZ, float fMaxZ,
                           bool* pbNonEmpty);

}  // namespace qvk
