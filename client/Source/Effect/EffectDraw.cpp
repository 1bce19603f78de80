/*
 * Shared steps of the element draw handlers. EffectPrepareDraw decides whether anything is drawn
 * and fills in texture and coordinates; the position, matrix and colour helpers shape the world
 * matrix and vertices; EffectSubmit hands the result to the device.
 */
#include "EffectDraw.h"

#include "CEffectObj.h"
#include "CEffectParam.h"
#include "CEffectView.h"

#include <DX9_CNDxTexture.h>
#include <Sys_CNEtc.h>

#include <algorithm>

namespace {

uint8_t Alpha(uint32_t dwColour) {
  return static_cast<uint8_t>(dwColour >> 24);
}

// Lets a draw be skipped when the colours it depends on have zero alpha; with two colours, one
// non-zero alpha is enough.
bool PassesGate(const CEffectParam& param, EffectColourGate eGate) {
  switch (eGate) {
    case EffectColourGate::One:
      return Alpha(param.m_dwColor0) != 0;
    case EffectColourGate::Two:
      return Alpha(param.m_dwColor0) != 0 || Alpha(param.m_dwColor1) != 0;
    case EffectColourGate::None:
      break;
  }
  return true;
}

}  // namespace

IDirect3DTexture9* t_EffectDrawPrep::DeviceTexture() const {
  return pTexture != nullptr ? pTexture->GetD3DTexture() : nullptr;
}

bool EffectPrepareDraw(const CEffectView& view, const CEffectObj& obj, const CEffectParam& param,
                       EffectColourGate eGate, bool bNeedTexture, t_EffectDrawPrep* pPrep) {
  // The cheap rejections come before the texture look-up. On false the caller must not use pPrep,
  // whose coordinates are unset.
  if (!EffectIsVisible(view, obj, param) || !PassesGate(param, eGate)) return false;
  if (bNeedTexture) {
    pPrep->pTexture = EffectGetTexture(obj);
    if (pPrep->pTexture == nullptr) return false;
  }
  // Without bNeedTexture, pTexture is still whatever the caller put there. Only the low eight
  // image flags are passed.
  EffectMakeTexCoords(pPrep->uv, param.m_rcTex, param.m_afTexOffset, pPrep->pTexture,
                      static_cast<uint8_t>(param.m_dwImageFlags));
  return true;
}

qvk::CNVec3 EffectScaledOffsetPos(const CEffectObj& obj, const CEffectParam& param, const CEffectView& view) {
  // Asks for the position with a zero offset and adds the offset afterwards, scaled by the object
  // alone.
  qvk::CNVec3 p = EffectGetDrawPos(obj, param, qvk::CNVec3(), view);
  p += qvk::CNVec3(param.m_vPos.x * obj.m_vScale.x, param.m_vPos.y * obj.m_vScale.y,
                   param.m_vPos.z * obj.m_vScale.z);
  return p;
}

qvk::CNVec3 EffectPlainOffsetPos(const CEffectObj& obj, const CEffectParam& param, const CEffectView& view) {
  return EffectGetDrawPos(obj, param, param.m_vPos, view);
}

void EffectBillboard(D3DMATRIX* pOut, const CEffectView& view, const qvk::CNVec3& p) {
  *pOut = view.m_matBillboard;
  // The fourth row holds the translation, so writing it places the billboard without touching its
  // rotation.
  pOut->_41 = p.x;
  pOut->_42 = p.y;
  pOut->_43 = p.z;
}

void EffectScaleByVec(D3DMATRIX* pMat, const qvk::CNVec3& v) {
  qvk::NMatScale(pMat, v.x, v.y, v.z);
}

qvk::CNVec3 EffectScaleProduct(const CEffectObj& obj, const CEffectParam& param, float f) {
  return {f * param.m_vScale.x * obj.m_vScale.x, f * param.m_vScale.y * obj.m_vScale.y,
          f * param.m_vScale.z * obj.m_vScale.z};
}

void EffectUnitQuad(t_EffectVertex (&out)[6], float yBottom, float yTop, const t_EffectDrawPrep& prep,
                    uint32_t dwDiffuse, uint32_t dwSpecular) {
  // Two triangles share the diagonal from bottom right to top left. Texture corners run 0 top
  // left, 1 top right, 2 bottom right, 3 bottom left.
  const struct {
    float x, y;
    int c;
  } kCorners[6] = {{-0.5f, yBottom, 3}, {-0.5f, yTop, 0}, {0.5f, yBottom, 2},
                   {0.5f, yBottom, 2},  {-0.5f, yTop, 0}, {0.5f, yTop, 1}};
#pragma GCC unroll 6
  for (int i = 0; i < 6; ++i)
    out[i].Set(kCorners[i].x, kCorners[i].y, 0.0f, dwDiffuse, dwSpecular, prep.U(kCorners[i].c),
               prep.V(kCorners[i].c));
}

uint32_t EffectBandColour(uint32_t dwFirst, uint32_t dwSecond, int32_t k, int32_t j) {
  uint32_t dwOut = 0;
#pragma GCC unroll 4
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t a = static_cast<int32_t>((dwFirst >> shift) & 0xFF);
    const int32_t b = static_cast<int32_t>((dwSecond >> shift) & 0xFF);
    // Integer division truncates the step, and k must not be zero. From 0 to 255 with k = 4 the
    // step is 63, so j = 4 reaches 252. Channels are handled separately, so none carries into its
    // neighbour.
    const int32_t step = (b - a) / k;
    dwOut |= uint32_t{EffectAddClampByte(static_cast<uint8_t>(a), j * step)} << shift;
  }
  return dwOut;
}

HRESULT EffectSubmit(IDirect3DDevice9* pDevice, const CEffectView& view, const CEffectParam& param,
                     const t_EffectDrawPrep& prep, const D3DMATRIX& world, D3DPRIMITIVETYPE eType,
                     UINT nCount, const t_EffectVertex* pVertices, bool bScreenSwitch) {
  if (bScreenSwitch) EffectSetScreenProjection(pDevice, view, param.m_dwFlags);
  pDevice->SetTransform(D3DTS_WORLD, &world);
  // The result is kept until the projection is restored, so a failed draw does not leave the
  // screen projection set for later draws.
  const HRESULT hr =
      EffectDrawPrimitive(pDevice, t_EffectVertex::kFVF, eType, nCount, pVertices, sizeof(t_EffectVertex),
                          param.m_nBlend, prep.DeviceTexture(), param.m_dwFlags);
  if (bScreenSwitch) EffectRestoreProjection(pDevice, view, param.m_dwFlags);
  return hr;
}
