#include "DX9_NDxStateCache.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>

namespace qvk {
namespace {

IDirect3DDevice9* s_pUsableD3DDevGetState = nullptr;
// True only while a device is attached with reading allowed.
bool s_bReadBack = false;

// What a read-back gave: a texture comes back with a reference, given back at once.
void GiveBack(DWORD) {}
void GiveBack(IDirect3DBaseTexture9* pTexture) {
  if (pTexture != nullptr) pTexture->Release();
}

// The device's value under the first I arguments of the tuple.
template <auto Get, class Args, class Value, std::size_t... I>
HRESULT GetUnder(IDirect3DDevice9* pDevice, const Args& args, Value* pValue, std::index_sequence<I...>) {
  return (pDevice->*Get)(std::get<I>(args)..., pValue);
}

// Whether the device's value under the key (every argument but the last)
// reads back as the last argument.
template <auto Get, class... Args>
bool ReadsBack(IDirect3DDevice9* pDevice, Args... args) {
  constexpr std::size_t kKeys = sizeof...(Args) - 1;
  const std::tuple<Args...> all(args...);
  std::tuple_element_t<kKeys, std::tuple<Args...>> current{};
  if (FAILED(GetUnder<Get>(pDevice, all, &current, std::make_index_sequence<kKeys>()))) return false;
  GiveBack(current);
  return current == std::get<kKeys>(all);
}

// The rule every setter shares for the calls its inline part leaves, for
// the device's Get and Set of one value (the last argument) under its key.
// Another device asserts when one is attached and is set without reading
// back; the attached one is set only when its value reads back different.
template <auto Get, auto Set, class... Args>
HRESULT SetChecked(IDirect3DDevice9* pDevice, Args... args) {
  if (pDevice != s_pUsableD3DDevGetState) [[unlikely]] {
    if (s_pUsableD3DDevGetState != nullptr) NASSERT_FAIL("指定されたデバイスとの整合性が取れない");
    return (pDevice->*Set)(args...);
  }
  return ReadsBack<Get>(pDevice, args...) ? S_OK : (pDevice->*Set)(args...);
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

namespace detail {

IDirect3DDevice9* g_pSetDirectly = nullptr;

HRESULT SetRenderStateChecked(IDirect3DDevice9* pDevice, D3DRENDERSTATETYPE state, DWORD value) {
  return SetChecked<&IDirect3DDevice9::GetRenderState, &IDirect3DDevice9::SetRenderState>(pDevice, state,
                                                                                          value);
}

HRESULT SetSamplerStateChecked(IDirect3DDevice9* pDevice, DWORD sampler, D3DSAMPLERSTATETYPE type,
                               DWORD value) {
  return SetChecked<&IDirect3DDevice9::GetSamplerState, &IDirect3DDevice9::SetSamplerState>(pDevice, sampler,
                                                                                            type, value);
}

HRESULT SetTextureStageStateChecked(IDirect3DDevice9* pDevice, DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                    DWORD value) {
  return SetChecked<&IDirect3DDevice9::GetTextureStageState, &IDirect3DDevice9::SetTextureStageState>(
      pDevice, stage, type, value);
}

HRESULT SetTextureChecked(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DBaseTexture9* pTexture) {
  return SetChecked<&IDirect3DDevice9::GetTexture, &IDirect3DDevice9::SetTexture>(pDevice, stage, pTexture);
}

HRESULT SetFVFChecked(IDirect3DDevice9* pDevice, DWORD fvf) {
  return SetChecked<&IDirect3DDevice9::GetFVF, &IDirect3DDevice9::SetFVF>(pDevice, fvf);
}

}  // namespace detail

void NDxStateCacheAttach(IDirect3DDevice9* pDevice, bool bAllowReadBack) {
  NASSERT(pDevice != 0);
  s_pUsableD3DDevGetState = pDevice;
  s_bReadBack = pDevice != nullptr && bAllowReadBack;
  detail::g_pSetDirectly = s_bReadBack ? nullptr : pDevice;
}

void NDxStateCacheDetach(IDirect3DDevice9* pDevice) {
  NASSERT(s_pUsableD3DDevGetState == pDevice);
  s_pUsableD3DDevGetState = nullptr;
  s_bReadBack = false;
  detail::g_pSetDirectly = nullptr;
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
