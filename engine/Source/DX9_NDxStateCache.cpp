#include "DX9_NDxStateCache.h"

#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {
namespace {

IDirect3DDevice9* s_pUsableD3DDevGetState = nullptr;
// True only while a device is attached with reading allowed.
bool s_bReadBack = false;

// The read-back step apart, so that a call without it needs no frame.
template <class Held, class Set>
[[gnu::noinline]] HRESULT SetUnlessHeld(Held held, Set set) {
  return held() ? S_OK : set();
}

// A device other than the attached one: asserts when one is attached, then
// sets without reading back.
template <class Set>
[[gnu::cold, gnu::noinline]] HRESULT SetOnOtherDevice(Set set) {
  if (s_pUsableD3DDevGetState != nullptr) NASSERT_FAIL("指定されたデバイスとの整合性が取れない");
  return set();
}

// The rule every setter shares: held() reads the device's value back and
// tells whether it is the new one; set() sets it. Small captures travel in
// registers, so a device without read-back costs two comparisons and a jump.
template <class Held, class Set>
HRESULT SetIfChanged(IDirect3DDevice9* pDevice, Held held, Set set) {
  if (pDevice != s_pUsableD3DDevGetState) [[unlikely]]
    return SetOnOtherDevice(set);
  if (!s_bReadBack) return set();
  return SetUnlessHeld(held, set);
}

// A DWORD state is held when it reads back equal.
template <class Get>
bool ReadsBack(DWORD value, Get get) {
  DWORD current = 0;
  return SUCCEEDED(get(&current)) && current == value;
}

struct Preset {
  DWORD op, src, dest;
};
constexpr Preset kPresets[] = {
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
    {D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
};

// One axis of a viewport: negative sizes count as 0, an extent ending before
// 1 is empty, and a negative start is cut off.
void ClipAxis(int start, int size, DWORD* pStart, DWORD* pSize) {
  size = std::max(size, 0);
  if (start + size < 1) {
    *pStart = 0;
    *pSize = 0;
  } else if (start < 0) {
    *pStart = 0;
    *pSize = static_cast<DWORD>(start + size);
  } else {
    *pStart = static_cast<DWORD>(start);
    *pSize = static_cast<DWORD>(size);
  }
}

}  // namespace

void NDxStateCacheAttach(IDirect3DDevice9* pDevice, bool bAllowReadBack) {
  NASSERT(pDevice != 0);
  s_pUsableD3DDevGetState = pDevice;
  s_bReadBack = pDevice != nullptr && bAllowReadBack;
}

void NDxStateCacheDetach(IDirect3DDevice9* pDevice) {
  NASSERT(s_pUsableD3DDevGetState == pDevice);
  s_pUsableD3DDevGetState = nullptr;
  s_bReadBack = false;
}

HRESULT NDxSetRenderState(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state, DWORD value) {
  return SetIfChanged(
      pDevice,
      [pDevice, state, value] {
        return ReadsBack(value, [&](DWORD* p) { return pDevice->GetRenderState(state, p); });
      },
      [pDevice, state, value] { return pDevice->SetRenderState(state, value); });
}

HRESULT NDxSetSamplerState(IDirect3DDevice9* pDevice, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  return SetIfChanged(
      pDevice,
      [pDevice, sampler, type, value] {
        return ReadsBack(value, [&](DWORD* p) { return pDevice->GetSamplerState(sampler, type, p); });
      },
      [pDevice, sampler, type, value] { return pDevice->SetSamplerState(sampler, type, value); });
}

HRESULT NDxSetTextureStageState(IDirect3DDevice9* pDevice, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                DWORD value) {
  return SetIfChanged(
      pDevice,
      [pDevice, stage, type, value] {
        return ReadsBack(value, [&](DWORD* p) { return pDevice->GetTextureStageState(stage, type, p); });
      },
      [pDevice, stage, type, value] { return pDevice->SetTextureStageState(stage, type, value); });
}

HRESULT NDxSetFVF(IDirect3DDevice9* pDevice, DWORD fvf) {
  return SetIfChanged(
      pDevice, [pDevice, fvf] { return ReadsBack(fvf, [&](DWORD* p) { return pDevice->GetFVF(p); }); },
      [pDevice, fvf] { return pDevice->SetFVF(fvf); });
}

// The texture read back carries a reference, given back at once.
HRESULT NDxSetTexture(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DBaseTexture9* pTexture) {
  const auto held = [pDevice, stage, pTexture] {
    IDirect3DBaseTexture9* pCurrent = nullptr;
    if (FAILED(pDevice->GetTexture(stage, &pCurrent))) return false;
    if (pCurrent != nullptr) pCurrent->Release();
    return pCurrent == pTexture;
  };
  return SetIfChanged(pDevice, held,
                      [pDevice, stage, pTexture] { return pDevice->SetTexture(stage, pTexture); });
}

HRESULT NDxSetBlendMode(IDirect3DDevice9* pDevice, int nPreset) {
  if (nPreset < 0 || nPreset >= static_cast<int>(std::size(kPresets))) {
    NASSERT_FAIL("NDxSetBlendMode: unknown preset");
    return S_OK;
  }
  const Preset& preset = kPresets[nPreset];
  NDxSetRenderState(pDevice, D3DRS_BLENDOP, preset.op);
  NDxSetRenderState(pDevice, D3DRS_SRCBLEND, preset.src);
  return NDxSetRenderState(pDevice, D3DRS_DESTBLEND, preset.dest);
}

HRESULT NDxSetViewport(IDirect3DDevice9* pDevice, int x, int y, int width, int height, float fMinZ,
                       float fMaxZ, bool* pbNonEmpty) {
  if (pbNonEmpty != nullptr) *pbNonEmpty = false;
  if (pDevice == nullptr) {
    NASSERT(pDevice != 0);
    return E_FAIL;
  }
  D3DVIEWPORT9 viewport{0, 0, 0, 0, fMinZ, fMaxZ};
  ClipAxis(x, width, &viewport.X, &viewport.Width);
  ClipAxis(y, height, &viewport.Y, &viewport.Height);
  const HRESULT hr = pDevice->SetViewport(&viewport);
  if (pbNonEmpty != nullptr) *pbNonEmpty = SUCCEEDED(hr) && viewport.Width != 0 && viewport.Height != 0;
  return hr;
}

HRESULT NDxSetViewportRect(IDirect3DDevice9* pDevice, const RECT* prcViewport, float fMinZ, float fMaxZ,
                           bool* pbNonEmpty) {
  if (prcViewport == nullptr) {
    NASSERT(prcViewport != 0);
    if (pbNonEmpty != nullptr) *pbNonEmpty = false;
    return E_FAIL;
  }
  return NDxSetViewport(pDevice, prcViewport->left, prcViewport->top, prcViewport->right - prcViewport->left,
                        prcViewport->bottom - prcViewport->top, fMinZ, fMaxZ, pbNonEmpty);
}

}  // namespace qvk
