/*
 * Places, culls, textures and draws effect elements for their draw handlers. Position, visibility
 * and matrix start from GetEffectPos; in field mode the camera shift moves the drawn position and
 * the clip rectangle alike. Both draw entry points go through DrawWith, which sets the render
 * states, draws from caller memory and resets the states even after a failure. The projection
 * switch stands outside that path, so a handler with screen-space elements calls the set and
 * restore functions around its draws, with the same flags for both.
 */
#include "EffectRender.h"

#include "CEffectFactory.h"
#include "CEffectObj.h"
#include "CEffectSrcManager.h"
#include "CEffectSystem.h"
#include "CEffectView.h"
#include "CImageBankHandle.h"
#include "CTtlState.h"
#include "EffectElementPos.h"
#include "EffectMath.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CNEtc.h>
#include <ZivA_CNImage.h>
#include <d3dx9math.h>

#include <algorithm>
#include <cstring>

namespace {

HRESULT DrawWith(IDirect3DDevice9* pDevice, DWORD dwFVF, D3DPRIMITIVETYPE eType, UINT nCount,
                 const void* pVertices, UINT nStride, int32_t nBlend, IDirect3DTexture9* pTexture,
                 uint32_t dwFlags) {
  // Each step runs only if the one before it succeeded, but the reset is unconditional, so a
  // failed draw does not leave its blend mode or depth states to later draws. The first drawing
  // error is returned; a reset error shows only when the drawing itself went well.
  HRESULT hr = EffectSetDrawStates(pDevice, nBlend, dwFlags);
  if (SUCCEEDED(hr)) hr = qvk::NDxSetTexture(pDevice, 0, pTexture);
  if (SUCCEEDED(hr)) hr = qvk::NDxSetFVF(pDevice, dwFVF);
  if (SUCCEEDED(hr)) hr = qvk::NDxDrawPrimitiveUP(pDevice, 1, eType, nCount, pVertices, nStride);
  const HRESULT hrReset = EffectResetDrawStates(pDevice, dwFlags);
  if (FAILED(hr)) return hr;
  return FAILED(hrReset) ? hrReset : 0;
}

// A texture object without its Direct3D texture counts as none, so callers need a single null
// test.
qvk::CNDxTexture* WithDeviceTexture(qvk::CNDxTexture* pTexture) {
  return pTexture != nullptr && pTexture->GetD3DTexture() != nullptr ? pTexture : nullptr;
}

}  // namespace

qvk::CNVec3 EffectGetDrawPos(const CEffectObj& obj, const CEffectParam& param, const qvk::CNVec3& offset,
                             const CEffectView& view) {
  qvk::CNVec3 p = GetEffectPos(obj, param, qvk::CNVec3());
  // Field depth is doubled after the camera shift: z -300 with camera depth 200 gives 2 * (-300 +
  // 200) = -200. The offset is added afterwards, so it is neither shifted nor doubled.
  if (view.m_bClip != 0) {
    p.x -= view.m_fCamX;
    p.z = 2.0f * (p.z + view.m_fCamDepth);
  }
  p += offset;
  return p;
}

void EffectMakeWorldMatrix(D3DMATRIX* pOut, const CEffectObj& obj, const CEffectParam& param,
                           const CEffectView& view) {
  qvk::CNVec3 p = EffectGetDrawPos(obj, param, qvk::CNVec3(), view);
  // The parameter's own position is scaled by the object but not rotated, and it is added after
  // the field-mode shift, so its depth is not doubled.
  p += qvk::CNVec3(param.m_vPos.x * obj.m_vScale.x, param.m_vPos.y * obj.m_vScale.y,
                   param.m_vPos.z * obj.m_vScale.z);
  qvk::NMatScaling(pOut, obj.m_vScale.x * param.m_vScale.x, obj.m_vScale.y * param.m_vScale.y,
                   obj.m_vScale.z * param.m_vScale.z);
  const qvk::CNVec3& r = param.m_vRot;
  if (!(r.x == 0.0f && r.y == 0.0f && r.z == 0.0f)) qvk::NMatRotateYawPitchRoll(pOut, r.x, r.y, r.z);
  // The translation is written last, straight into the fourth row, so the scaling and rotation
  // before it cannot move the element.
  pOut->_41 = p.x;
  pOut->_42 = p.y;
  pOut->_43 = p.z;
}

bool EffectIsVisible(const CEffectView& view, const CEffectObj& obj, const CEffectParam& param) {
  if (view.m_bClip == 0) return true;
  const int64_t cx = EffectTruncInt(view.m_fCamX), cz = EffectTruncInt(view.m_fCamDepth);
  const qvk::CNVec3 p = GetEffectPos(obj, param, param.m_vPos);
  // Depth is negated to become the downward axis of the rectangle. Left and top edges are inside,
  // right and bottom outside: with clip 0 to 800 and camera x 100, positions 100 to 899 pass. The
  // 64-bit sums cannot overflow when the camera is added to a 32-bit edge.
  const int64_t sx = EffectTruncInt(p.x), sy = EffectTruncInt(-p.z);
  return view.m_rcClip[0] + cx <= sx && sx < view.m_rcClip[2] + cx && view.m_rcClip[1] + cz <= sy &&
         sy < view.m_rcClip[3] + cz;
}

qvk::CNDxTexture* EffectGetTexture(const CEffectObj& obj) {
  const CEffectFactory* pFactory = obj.m_pSystem != nullptr ? obj.m_pSystem->GetFactory() : nullptr;
  const CEffectSrcManager* pSources = pFactory != nullptr ? pFactory->GetSrcManager() : nullptr;
  const CEffectParam* pParam = obj.m_refParam.Get();
  if (pSources == nullptr || pParam == nullptr) return nullptr;
  // The two sources exclude each other: in bank mode a missing bank or negative index gives null,
  // without trying the named image.
  if (pSources->m_nBankMode == 1) {
    if (pParam->m_hBank == nullptr || pParam->m_nBankIndex < 0) return nullptr;
    return WithDeviceTexture(pParam->m_hBank->GetTexture(pParam->m_nBankIndex, 0, false));
  }
  if (pParam->m_hImage == nullptr || !CTtlState::IsImageReady(pParam->m_hImage)) return nullptr;
  return WithDeviceTexture(pParam->m_hImage->m_pTexture);
}

void EffectMakeTexCoords(float out[8], const int32_t (&rect)[4], const float (&offset)[2],
                         const qvk::CNDxTexture* pTexture, uint8_t byFlip) {
  // An empty size would divide by zero below, so it is treated like a missing texture.
  if (pTexture == nullptr || pTexture->GetWidth() == 0 || pTexture->GetHeight() == 0) {
    std::fill(out, out + 8, 0.0f);
    return;
  }
  const float iw = 1.0f / static_cast<float>(pTexture->GetWidth());
  const float ih = 1.0f / static_cast<float>(pTexture->GetHeight());
  const float x = static_cast<float>(rect[0]), y = static_cast<float>(rect[1]);
  // The rectangle holds x, y, width and height, not right and bottom. On a 256 texel wide texture,
  // x 64 and width 32 give u 0.25 to 0.375; an offset of 16 texels moves both edges, to 0.3125 and
  // 0.4375.
  const float w = static_cast<float>(rect[2]), h = static_cast<float>(rect[3]);
  const float du = offset[0], dv = offset[1];
  if (du == 0.0f && dv == 0.0f) {
    qvk::NDxMakeQuadUV(out, x * iw, y * ih, (w + x) * iw, (h + y) * ih, byFlip);
  } else {
    qvk::NDxMakeQuadUV(out, (x + du) * iw, (y + dv) * ih, (w + du + x) * iw, (h + dv + y) * ih, byFlip);
  }
}

// The results of the first three states are ignored; from the blend mode on, the first failure
// ends the set-up and is returned. Diffuse and specular are taken from the vertex's two colours,
// and culling is off so that mirrored or turned quads still show.
HRESULT EffectSetDrawStates(IDirect3DDevice9* pDevice, int32_t nBlend, uint32_t dwFlags) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, (dwFlags & kEffectDrawDepthWrite) != 0 ? TRUE : FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, (dwFlags & kEffectDrawNoDepthTest) != 0 ? FALSE : TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
  HRESULT hr = qvk::NDxSetBlendMode(pDevice, nBlend);
  if (FAILED(hr)) return hr;
  hr = qvk::NDxSetRenderState(pDevice, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  if (FAILED(hr)) return hr;
  hr = qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  if (FAILED(hr)) return hr;
  hr = qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  return FAILED(hr) ? hr : 0;
}

// Needs the flags given to the set-up: the depth test is switched back on only if they turned it
// off. Depth writes come back on and blend mode 0 is set in every case, while the colour sources
// and cull mode stay as the set-up left them.
HRESULT EffectResetDrawStates(IDirect3DDevice9* pDevice, uint32_t dwFlags) {
  if ((dwFlags & kEffectDrawNoDepthTest) != 0) qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
  const HRESULT hr = qvk::NDxSetBlendMode(pDevice, 0);
  return FAILED(hr) ? hr : 0;
}

// The caller's vertex format is ignored in favour of the record's own, so the vertices must be
// t_EffectVertex and the stride its 28 bytes.
HRESULT EffectDrawPrimitive(IDirect3DDevice9* pDevice, DWORD /*dwFVF*/, D3DPRIMITIVETYPE eType, UINT nCount,
                            const void* pVertices, UINT nStride, int32_t nBlend, IDirect3DTexture9* pTexture,
                            uint32_t dwFlags) {
  return DrawWith(pDevice, t_EffectVertex::kFVF, eType, nCount, pVertices, nStride, nBlend, pTexture,
                  dwFlags);
}

HRESULT EffectDrawScreenPrimitive(IDirect3DDevice9* pDevice, DWORD /*dwFVF*/, D3DPRIMITIVETYPE eType,
                                  UINT nCount, const void* pVertices, UINT nStride, int32_t nBlend,
                                  IDirect3DTexture9* pTexture, uint32_t dwFlags) {
  return DrawWith(pDevice, t_EffectScreenVertex::kFVF, eType, nCount, pVertices, nStride, nBlend, pTexture,
                  dwFlags);
}

HRESULT EffectSetScreenProjection(IDirect3DDevice9* pDevice, const CEffectView& /*view*/, uint32_t dwFlags) {
  if ((dwFlags & kEffectDrawScreen) == 0) return 0;
  D3DXMATRIX proj;
  // An orthographic volume centred on the view axis: x runs from -400 to 400 and y from -300 to
  // 300, with depth 1 to 10000.
  D3DXMatrixOrthoLH(&proj, 800.0f, 600.0f, 1.0f, 10000.0f);
  return pDevice->SetTransform(D3DTS_PROJECTION, &proj);
}

HRESULT EffectRestoreProjection(IDirect3DDevice9* pDevice, const CEffectView& view, uint32_t dwFlags) {
  if ((dwFlags & kEffectDrawScreen) == 0) return 0;
  return pDevice->SetTransform(D3DTS_PROJECTION, &view.m_matProj);
}

void EffectMatScaling(D3DMATRIX* pOut, const qvk::CNVec3& v) {
  qvk::NMatScaling(pOut, v.x, v.y, v.z);
}

void EffectMatRotate(D3DMATRIX* pMat, const qvk::CNVec3& v) {
  qvk::NMatRotateYawPitchRoll(pMat, v.x, v.y, v.z);
}

bool EffectIsUnitPair(const float (&pair)[2]) {
  uint32_t a = 0, b = 0;
  std::memcpy(&a, &pair[0], 4);
  std::memcpy(&b, &pair[1], 4);
  // 0x3F800000 is the bit pattern of 1.0f, so the match is exact, with no tolerance for values
  // close to 1.
  return a == 0x3F800000u && b == 0x3F800000u;
}
