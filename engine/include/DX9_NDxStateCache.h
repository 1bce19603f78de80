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

HRESULT NDxSetRenderState(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state, DWORD value);
HRESULT NDxSetSamplerState(IDirect3DDevice9* pDevice, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
HRESULT NDxSetTextureStageState(IDirect3DDevice9* pDevice, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                DWORD value);
HRESULT NDxSetTexture(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DBaseTexture9* pTexture);
HRESULT NDxSetFVF(IDirect3DDevice9* pDevice, DWORD fvf);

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
