/*
 * Wraps a Direct3D 9 device for a pass of drawing and remembers the state last requested, so that
 * repeated calls can be skipped. Begin takes the device and marks its cells as unknown, which
 * makes the next request count as a change. The Cache methods record a value and answer whether it
 * differs; the device call is left to the caller, as PrepareDraw shows before the draw methods
 * submit geometry. Render target changes form a bracket: mode 0 saves, mode 2 switches, mode 1
 * restores, and End expects nothing left saved.
 */
#include "DX9_CNRenderIfaceBase.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_NDxDraw.h"
#include "Sys_CNEtc.h"
#include "Sys_CustomAssert.h"

#include <cfloat>
#include <type_traits>

namespace qvk {
namespace {

// The value a cache holds while nothing is known: -1 in every bit.
template <class T>
T Unknown() {
  // Null is a real request here (no shader, no texture), so unknown needs another pattern: with
  // all bits set, a first request for nullptr still differs from the cell and gets through.
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(~uintptr_t(0));
  } else {
    return static_cast<T>(~T(0));
  }
}

// True means the cell changed and the device has to be told; false means the same value was
// already recorded and the device call can be skipped.
template <class T>
bool Cache(T& cell, T value) {
  if (cell == value) return false;
  cell = value;
  return true;
}

template <class T, size_t N>
void Forget(T (&cells)[N]) {
  for (T& cell : cells) cell = Unknown<T>();
}

}  // namespace

void CNRenderIfaceBase::Begin(CNDxGraphics* pGraphics, IDirect3DDevice9* pDevice) {
  m_pGraphics = pGraphics;
  m_pDevice = pDevice;
  // Cleared without a Release, so surfaces saved by mode 0 have to be given back through mode 1
  // before the next Begin.
  m_pddsOldDepthStencil = m_pddsOldRenderTarget = nullptr;
  m_pProjection = m_pView = m_pWorld = Unknown<const D3DMATRIX*>();
  Forget(m_pTexTransform);
  Forget(m_pTextures);
  m_dwValue = Unknown<DWORD>();
  Forget(m_pLights);
  Forget(m_dwLightEnable);
  m_dwFVF = Unknown<DWORD>();
  m_pVertexShader = Unknown<IDirect3DVertexShader9*>();
  m_pPixelShader = Unknown<IDirect3DPixelShader9*>();
  Forget(m_ScreenRect);
  m_fScreenHalfWidth = m_fScreenCenterX = m_fScreenHalfHeight = m_fScreenCenterY = FLT_MAX;
}

void CNRenderIfaceBase::End() {
  m_pDevice = nullptr;
  m_pGraphics = nullptr;
  NASSERT(m_pddsOldDepthStencil == 0);
  NASSERT(m_pddsOldRenderTarget == 0);
}

// Gives the smaller of the device's blend stage count and TEXSTAGE_MAX, so that stage loops stay
// inside both. With no device the answer is 0, which is what keeps the loop in ClearTextures from
// using a null pointer.
int CNRenderIfaceBase::OfferedStages() const {
  D3DCAPS9 caps{};
  if (m_pDevice == nullptr || FAILED(m_pDevice->GetDeviceCaps(&caps))) return 0;
  return caps.MaxTextureBlendStages < DWORD(TEXSTAGE_MAX) ? int(caps.MaxTextureBlendStages) : TEXSTAGE_MAX;
}

// Talks to the device directly and leaves the cells alone. That fits straight after Begin, when
// the cells are unknown and the first cached request will go through anyway.
void CNRenderIfaceBase::ResetTransforms() {
  if (m_pDevice == nullptr) return;
  m_pDevice->SetTransform(D3DTS_WORLD, NGetIdentityMatrix());
  for (int stage = 0; stage < OfferedStages(); ++stage) {
    m_pDevice->SetTexture(DWORD(stage), nullptr);
    m_pDevice->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), NGetIdentityMatrix());
  }
}

void CNRenderIfaceBase::ClearTextures() {
  for (int stage = 0; stage < OfferedStages(); ++stage) m_pDevice->SetTexture(DWORD(stage), nullptr);
}

// Puts the device into fixed-function drawing for the given vertex format: no vertex shader, the
// FVF, no pixel shader. Each device call depends on its cell, so a second draw with the same fvf
// and no shader request in between makes none of the three. The first failure ends the sequence
// and the draw is not made.
HRESULT CNRenderIfaceBase::PrepareDraw(DWORD fvf) {
  if (CacheVertexShader(nullptr)) {
    if (const HRESULT hr = m_pDevice->SetVertexShader(nullptr); FAILED(hr)) return hr;
  }
  if (CacheFVF(fvf)) {
    if (const HRESULT hr = m_pDevice->SetFVF(fvf); FAILED(hr)) return hr;
  }
  if (CachePixelShader(nullptr)) {
    if (const HRESULT hr = m_pDevice->SetPixelShader(nullptr); FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CNRenderIfaceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride,
                                           const void* pVertices, UINT primitiveCount) {
  if (const HRESULT hr = PrepareDraw(fvf); FAILED(hr)) return hr;
  return NDxDrawPrimitiveUP(m_pDevice, 0, type, primitiveCount, pVertices, stride);
}

HRESULT CNRenderIfaceBase::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride,
                                                  const void* pVertices, UINT vertexCount,
                                                  const WORD* pIndices, UINT primitiveCount) {
  if (const HRESULT hr = PrepareDraw(fvf); FAILED(hr)) return hr;
  return NDxDrawIndexedPrimitiveUP(m_pDevice, 0, type, 0, vertexCount, primitiveCount, pIndices,
                                   D3DFMT_INDEX16, pVertices, stride);
}

HRESULT CNRenderIfaceBase::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride,
                                         IDirect3DVertexBuffer9* pVB, UINT offset, UINT primitiveCount) {
  NASSERT(pVB != 0);
  if (const HRESULT hr = PrepareDraw(fvf); FAILED(hr)) return hr;
  if (const HRESULT hr = m_pDevice->SetStreamSource(0, pVB, offset, stride); FAILED(hr)) return hr;
  return NDxDrawPrimitive(m_pDevice, 0, type, 0, primitiveCount);
}

HRESULT CNRenderIfaceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride,
                                                IDirect3DVertexBuffer9* pVB, IDirect3DIndexBuffer9* pIB,
                                                UINT offset, UINT vertexCount, UINT startIndex,
                                                UINT primitiveCount) {
  NASSERT(pVB != 0);
  NASSERT(pIB != 0);
  if (const HRESULT hr = PrepareDraw(fvf); FAILED(hr)) return hr;
  if (const HRESULT hr = m_pDevice->SetStreamSource(0, pVB, offset, stride); FAILED(hr)) return hr;
  if (const HRESULT hr = m_pDevice->SetIndices(pIB); FAILED(hr)) return hr;
  return NDxDrawIndexedPrimitive(m_pDevice, 0, type, 0, offset, vertexCount, startIndex, primitiveCount);
}

HRESULT CNRenderIfaceBase::SetRenderTarget(int mode, IDirect3DTexture9* pTexture,
                                           IDirect3DSurface9* pDepthStencil) {
  switch (mode) {
    case 0: {
      NASSERT(m_pddsOldDepthStencil == 0);
      NASSERT(m_pddsOldRenderTarget == 0);
      // The two Get calls each add a reference to the surface they return. The members own those
      // references until mode 1 releases them.
      const HRESULT hr = m_pDevice->GetRenderTarget(0, &m_pddsOldRenderTarget);
      if (FAILED(hr)) return hr;
      return m_pDevice->GetDepthStencilSurface(&m_pddsOldDepthStencil);
    }
    case 1: {
      NASSERT(m_pddsOldRenderTarget != 0);
      NASSERT(m_pddsOldDepthStencil != 0);
      m_pDevice->SetRenderTarget(0, m_pddsOldRenderTarget);
      const HRESULT hr = m_pDevice->SetDepthStencilSurface(m_pddsOldDepthStencil);
      // Released after the surfaces are bound again, then nulled, so that the next mode 0 and End
      // find both members empty.
      if (m_pddsOldRenderTarget != nullptr) m_pddsOldRenderTarget->Release();
      if (m_pddsOldDepthStencil != nullptr) m_pddsOldDepthStencil->Release();
      m_pddsOldRenderTarget = m_pddsOldDepthStencil = nullptr;
      return hr;
    }
    case 2: {
      NASSERT(pTexture != 0);
      if (pTexture == nullptr) return D3DERR_INVALIDCALL;
      IDirect3DSurface9* pSurface = nullptr;
      HRESULT hr = pTexture->GetSurfaceLevel(0, &pSurface);
      if (FAILED(hr)) return hr;
      hr = m_pDevice->SetRenderTarget(0, pSurface);
      // A bound target is referenced by the device itself, so the reference from GetSurfaceLevel
      // can go at once, whether or not the binding worked.
      pSurface->Release();
      // Without a depth surface from the caller, the current one stays bound.
      if (SUCCEEDED(hr) && pDepthStencil != nullptr) hr = m_pDevice->SetDepthStencilSurface(pDepthStencil);
      return hr;
    }
    default:
      return E_FAIL;
  }
}

// Derives half sizes and centre from the rectangle and returns false when nothing changed. For x
// 100 and width 640 the half width is 320 and the centre 100 + 320 = 420.
bool CNRenderIfaceBase::SetScreenRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (m_ScreenRect[0] == x && m_ScreenRect[1] == y && m_ScreenRect[2] == width && m_ScreenRect[3] == height)
    return false;
  m_ScreenRect[0] = x;
  m_ScreenRect[1] = y;
  m_ScreenRect[2] = width;
  m_ScreenRect[3] = height;
  m_fScreenHalfWidth = float(width) * 0.5f;
  m_fScreenCenterX = float(x) + float(width) * 0.5f;
  m_fScreenHalfHeight = float(height) * 0.5f;
  m_fScreenCenterY = float(y) + float(height) * 0.5f;
  return true;
}

// Matrices are compared by address, not by content: the same pointer counts as unchanged even if
// its values differ now. A new view pointer also refreshes m_matViewInverse, with identity
// standing in for a null matrix.
bool CNRenderIfaceBase::CacheTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* pMatrix) {
  if (type == D3DTS_VIEW) {
    if (!Cache(m_pView, pMatrix)) return false;
    if (pMatrix != nullptr) {
      NMatIdentity(&m_matViewInverse);
      NMatSetInverse(&m_matViewInverse, pMatrix);
    } else {
      NMatIdentity(&m_matViewInverse);
    }
    return true;
  }
  if (type == D3DTS_PROJECTION) return Cache(m_pProjection, pMatrix);
  // The offset from D3DTS_TEXTURE0 is the index, so D3DTS_TEXTURE3 uses cell 3.
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7)
    return Cache(m_pTexTransform[type - D3DTS_TEXTURE0], pMatrix);
  if (type == D3DTS_WORLD) return Cache(m_pWorld, pMatrix);
  NASSERT_FAIL("未定義のタイプ");
  return false;
}

bool CNRenderIfaceBase::CacheRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  DWORD* cell = GetRenderStateCell(state);
  // A state without a cell cannot be remembered, so it is reported as changed on every request and
  // the caller goes to the device each time. Texture stage and sampler states follow the same
  // rule.
  return cell == nullptr || Cache(*cell, value);
}

bool CNRenderIfaceBase::CacheTexture(int32_t Stage, IDirect3DBaseTexture9* pTexture) {
  // An index out of range answers false, the same as unchanged, so a caller that obeys the result
  // makes no device call for it. Lights are handled alike.
  if (!(Stage >= 0 && Stage < TEXSTAGE_MAX)) {
    NASSERT(Stage >= 0 && Stage < TEXSTAGE_MAX);
    return false;
  }
  return Cache(m_pTextures[Stage], pTexture);
}

bool CNRenderIfaceBase::CacheTextureStageState(int32_t Stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (!(Stage >= 0 && Stage < TEXSTAGE_MAX)) {
    NASSERT(Stage >= 0 && Stage < TEXSTAGE_MAX);
    return false;
  }
  DWORD* cell = GetTextureStageStateCell(Stage, type);
  return cell == nullptr || Cache(*cell, value);
}

bool CNRenderIfaceBase::CacheSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  DWORD* cell = GetSamplerStateCell(sampler, type);
  return cell == nullptr || Cache(*cell, value);
}

bool CNRenderIfaceBase::CacheValue(DWORD value) {
  return Cache(m_dwValue, value);
}

bool CNRenderIfaceBase::CacheLight(int32_t Index, const D3DLIGHT9* pLight) {
  if (!(Index >= 0 && Index < LIGHT_MAX)) {
    NASSERT(Index >= 0 && Index < LIGHT_MAX);
    return false;
  }
  return Cache(m_pLights[Index], pLight);
}

bool CNRenderIfaceBase::CacheLightEnable(int32_t LightIndex, BOOL enable) {
  if (!(LightIndex >= 0 && LightIndex < LIGHT_MAX)) {
    NASSERT(LightIndex >= 0 && LightIndex < LIGHT_MAX);
    return false;
  }
  // Reduced to 0 or 1 before the comparison, because a BOOL may hold other nonzero values: 1
  // followed by 5 is no change.
  return Cache(m_dwLightEnable[LightIndex], DWORD(enable != 0 ? 1 : 0));
}

bool CNRenderIfaceBase::CacheFVF(DWORD fvf) {
  return Cache(m_dwFVF, fvf);
}

bool CNRenderIfaceBase::CacheVertexShader(IDirect3DVertexShader9* pShader) {
  return Cache(m_pVertexShader, pShader);
}

bool CNRenderIfaceBase::CachePixelShader(IDirect3DPixelShader9* pShader) {
  return Cache(m_pPixelShader, pShader);
}

}  // namespace qvk
