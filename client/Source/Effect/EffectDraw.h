// What every element draw handler shares: the gates that decide whether
// anything is drawn, the texture corners, the camera-facing (billboard)
// transform and its two positions, the unit quad, the colour steps over
// bands and the submission of one piece under its world transform.
#pragma once

#include "EffectParamAccess.h"
#include "EffectRender.h"

#include <cstdint>

class CEffectObj;
class CEffectParam;
class CEffectView;

enum class EffectColourGate { One, Two, None };

// The texture of a draw and its four corners (0 top left, 1 top right,
// 2 bottom right, 3 bottom left).
struct t_EffectDrawPrep {
  qvk::CNDxTexture* pTexture = nullptr;
  float uv[8] = {};
  float U(int c) const { return uv[2 * c]; }
  float V(int c) const { return uv[2 * c + 1]; }
  IDirect3DTexture9* DeviceTexture() const;
};

// Visibility, the colour gate and, with bNeedTexture, the texture; then the
// corners. False: nothing is drawn this frame.
bool EffectPrepareDraw(const CEffectView& view, const CEffectObj& obj, const CEffectParam& param,
                       EffectColourGate eGate, bool bNeedTexture, t_EffectDrawPrep* pPrep);

// The element's parameters of the class when every gate passes; null
// otherwise. The element keeps them for the whole draw.
template <class P>
P* EffectPrepareTyped(const CEffectView& view, const CEffectObj& obj, EffectColourGate eGate,
                      bool bNeedTexture, t_EffectDrawPrep* pPrep) {
  P* param = EffectParamOf<P>(obj);
  if (param == nullptr || !EffectPrepareDraw(view, obj, *param, eGate, bNeedTexture, pPrep)) return nullptr;
  return param;
}

// The draw position plus the parameter's offset scaled by the element's scale.
qvk::CNVec3 EffectScaledOffsetPos(const CEffectObj& obj, const CEffectParam& param, const CEffectView& view);
// The draw position with the parameter's offset.
qvk::CNVec3 EffectPlainOffsetPos(const CEffectObj& obj, const CEffectParam& param, const CEffectView& view);
// The view's billboard matrix carried to p.
void EffectBillboard(D3DMATRIX* pOut, const CEffectView& view, const qvk::CNVec3& p);
// Every scaling of a billboard: element scale, then parameter scale (z kept
// or not), as S * M.
void EffectScaleByVec(D3DMATRIX* pMat, const qvk::CNVec3& v);

// f times the parameter's scale times the element's, component by component.
qvk::CNVec3 EffectScaleProduct(const CEffectObj& obj, const CEffectParam& param, float f);

// Two triangles of a camera-facing quad from (-0.5, yBottom) to (0.5, yTop).
void EffectUnitQuad(t_EffectVertex (&out)[6], float yBottom, float yTop, const t_EffectDrawPrep& prep,
                    uint32_t dwDiffuse, uint32_t dwSpecular);

// Channel-wise first + j * ((second - first) / k), each clamped to 0..255.
uint32_t EffectBandColour(uint32_t dwFirst, uint32_t dwSecond, int32_t k, int32_t j);

// Degrees to radians with the factor the segment loops use.
inline float EffectDegToRad(float fDeg) {
  return fDeg * 0.017453292f;
}

// One piece: the screen projection when asked and flagged, the world
// transform, the draw, the projection back.
HRESULT EffectSubmit(IDirect3DDevice9* pDevice, const CEffectView& view, const CEffectParam& param,
                     const t_EffectDrawPrep& prep, const D3DMATRIX& world, D3DPRIMITIVETYPE eType,
                     UINT nCount, const t_EffectVertex* pVertices, bool bScreenSwitch);
