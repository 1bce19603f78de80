/*
 * Draws effects made of one or two textured quads: camera-facing sprites, a crossed pair, a
 * picture over the whole viewport and a particle that sets its texture rectangle while drawing.
 * Each function first obtains its typed parameter and returns 0 on null. The world-space ones then
 * fill a unit quad, begin the matrix with EffectBillboard, add turn and scale, and end in
 * EffectSubmit with two triangles. EffectDrawSprite29 takes another path, with vertices in
 * viewport coordinates sent through EffectDrawScreenPrimitive.
 */
#include "CEffectObj.h"
#include "CEffectParam_Circle.h"
#include "CEffectParam_ParticleSG.h"
#include "CEffectParam_Sprite.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectDrawHandlers.h"
#include "EffectParamAccess.h"

#include <DX9_CNDxTexture.h>
#include <Sys_CNEtc.h>

#include <algorithm>
#include <iterator>

namespace {

// Sprite1 and Sprite9: at the offset (Sprite1's scaled by the element,
// Sprite9's plain), turned by the angle, scaled by the element, the
// parameter (x, y) and the size.
int32_t DrawStandingQuad(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj, float yBottom,
                         float yTop, bool bScaledOffset) {
  t_EffectDrawPrep prep;
  const auto param = EffectPrepareTyped<CEffectParam_Sprite>(view, obj, EffectColourGate::One, true, &prep);
  if (!param) return 0;
  t_EffectVertex v[6];
  // The bottom and top decide where the origin lies in the quad. From -0.5 to 0.5 it is the
  // middle; from 0 to 1 it is the lower edge, so a taller size grows upward only and the turn
  // pivots on that edge.
  EffectUnitQuad(v, yBottom, yTop, prep, param->m_dwColor0, param->m_dwColor2);
  D3DMATRIX m;
  EffectBillboard(&m, view,
                  bScaledOffset ? EffectScaledOffsetPos(obj, *param, view) : EffectPlainOffsetPos(obj, *param, view));
  // The turn has to keep its place ahead of the scales: a rotation and an uneven scale do not
  // commute, so another order would skew a quad whose width and height differ.
  qvk::NMatRotateZ(&m, param->m_fAngle);
  EffectScaleByVec(&m, obj.m_vScale);
  qvk::NMatScale(&m, param->m_vScale.x, param->m_vScale.y, 1.0f);
  qvk::NMatScale(&m, param->m_afSize[0], param->m_afSize[1], 1.0f);
  return EffectSubmit(pDevice, view, *param, prep, m, D3DPT_TRIANGLELIST, 2, v, false);
}

}  // namespace

int32_t EffectDrawSprite1(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawStandingQuad(pDevice, *pView, *pObj, -0.5f, 0.5f, true);
}

int32_t EffectDrawSprite9(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawStandingQuad(pDevice, *pView, *pObj, 0.0f, 1.0f, false);
}

int32_t EffectDrawSprite8(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const auto param = EffectPrepareTyped<CEffectParam_Sprite>(view, *pObj, EffectColourGate::One, true, &prep);
  if (!param) return 0;
  t_EffectVertex v[6];
  EffectUnitQuad(v, -0.5f, 0.5f, prep, param->m_dwColor0, param->m_dwColor2);
  const qvk::CNVec3 p = EffectPlainOffsetPos(*pObj, *param, view);
  // The second angle is the first plus a quarter turn, summed in double and narrowed once. A size
  // of 4 by 1 thus gives a long bar and a second one across it.
  const float angles[2] = {param->m_fAngle,
                           static_cast<float>(static_cast<double>(param->m_fAngle) + 1.5707963267948966)};
  int32_t nResult = 0;
  for (const float fAngle : angles) {
    // The matrix starts afresh for each angle; carried over, it would add the second turn to the
    // first and apply the size twice.
    D3DMATRIX m;
    EffectBillboard(&m, view, p);
    qvk::NMatRotateZ(&m, fAngle);
    qvk::NMatScale(&m, param->m_afSize[0], param->m_afSize[1], 1.0f);
    // The second quad's result replaces the first one's, so the caller sees only the last
    // submission.
    nResult = EffectSubmit(pDevice, view, *param, prep, m, D3DPT_TRIANGLELIST, 2, v, false);
  }
  return nResult;
}

int32_t EffectDrawSprite29(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const auto param = EffectPrepareTyped<CEffectParam_Sprite>(view, *pObj, EffectColourGate::One, true, &prep);
  if (!param) return 0;
  pDevice->SetTransform(D3DTS_WORLD, &view.m_matScreen);
  // The viewport array is used as left, top, width and height, so the right and lower edges are
  // sums.
  const float x = static_cast<float>(view.m_rcViewport[0]), y = static_cast<float>(view.m_rcViewport[1]);
  const float w = static_cast<float>(view.m_rcViewport[2]), h = static_cast<float>(view.m_rcViewport[3]);
  // The c member picks the texture corner: 0 upper left, 1 upper right, 2 lower right, 3 lower
  // left. For a viewport of 0, 0, 800, 600 corner 2 lies at (800, 600).
  const struct {
    float x, y;
    int c;
  } kCorners[6] = {{x, y + h, 3}, {x, y, 0}, {x + w, y + h, 2}, {x + w, y + h, 2}, {x, y, 0}, {x + w, y, 1}};
  t_EffectScreenVertex v[6];
  for (int i = 0; i < 6; ++i) {
    // All six vertices share the parameter's z and reciprocal w, so the picture has one constant
    // depth.
    v[i] = {kCorners[i].x,     kCorners[i].y,     param->m_vPos.z,       param->m_fScreenRhw,
            param->m_dwColor0, param->m_dwColor2, prep.U(kCorners[i].c), prep.V(kCorners[i].c)};
  }
  return EffectDrawScreenPrimitive(pDevice, t_EffectVertex::kFVF, D3DPT_TRIANGLELIST, 2, v,
                                   sizeof(t_EffectScreenVertex), param->m_nBlend, prep.DeviceTexture(),
                                   param->m_dwFlags);
}

int32_t EffectDrawCircle22(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  const auto param = EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::Two, true, &prep);
  if (!param) return 0;
  t_EffectVertex v[6];
  EffectUnitQuad(v, -0.5f, 0.5f, prep, param->m_dwColor0, param->m_dwColor2);
  // EffectGetDrawPos gets a zero offset because the offset is added below, scaled by the element:
  // a position of 2, a circle offset of 1 and a scale of 3 move x by (2 + 1) * 3 = 9.
  qvk::CNVec3 p = EffectGetDrawPos(obj, *param, qvk::CNVec3(), view);
  const qvk::CNVec3& o = param->m_vCircleOffset;
  p += qvk::CNVec3((param->m_vPos.x + o.x) * obj.m_vScale.x, (param->m_vPos.y + o.y) * obj.m_vScale.y,
                   (param->m_vPos.z + o.z) * obj.m_vScale.z);
  D3DMATRIX m;
  EffectBillboard(&m, view, p);
  qvk::NMatRotateZ(&m, param->m_vRot.z);
  qvk::NMatScale(&m, param->m_vScale.x * obj.m_vScale.x, param->m_vScale.y * obj.m_vScale.y,
                 param->m_vScale.z * obj.m_vScale.z);
  qvk::NMatScale(&m, param->m_fWidth, param->m_fHeight, 1.0f);
  return EffectSubmit(pDevice, view, *param, prep, m, D3DPT_TRIANGLELIST, 2, v, false);
}

int32_t EffectDrawParticleSG19(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  const auto param =
      EffectPrepareTyped<CEffectParam_ParticleSG>(view, obj, EffectColourGate::One, false, &prep);
  if (!param) return 0;
  // The preparation ran without requiring a texture, so the pointer is fetched here and may be
  // null; the particle is then still submitted.
  prep.pTexture = EffectGetTexture(obj);
  // This points into the parameter itself, so what is written below outlasts the draw. When
  // EffectIsUnitPair accepts the pair, the stored rectangle is used as it is.
  float* r = param->m_afSGRect;
  if (prep.pTexture == nullptr) {
    r[0] = r[1] = r[2] = r[3] = 0.0f;
  } else if (!EffectIsUnitPair({param->m_fSG0, param->m_fSG1})) {
    r[0] = r[2] = static_cast<float>(prep.pTexture->GetWidth());
    r[1] = r[3] = static_cast<float>(prep.pTexture->GetHeight());
  }
  // Corners 0 to 3 as the unit quad takes them.
  const float uv[8] = {r[0], r[1], r[2], r[1], r[2], r[3], r[0], r[3]};
  // This must come before EffectUnitQuad, which is handed prep for its texture corners. A
  // rectangle of 0, 0, 1, 1 gives (0, 0), (1, 0), (1, 1) and (0, 1).
  std::copy(std::begin(uv), std::end(uv), std::begin(prep.uv));
  t_EffectVertex v[6];
  EffectUnitQuad(v, -0.5f, 0.5f, prep, param->m_dwColor0, param->m_dwColor2);
  D3DMATRIX m;
  EffectBillboard(&m, view, EffectPlainOffsetPos(obj, *param, view));
  qvk::NMatRotateZ(&m, param->m_vRot.z);
  EffectScaleByVec(&m, obj.m_vScale);
  qvk::NMatScale(&m, param->m_afSGSize[0], param->m_afSGSize[1], 0.0f);
  return EffectSubmit(pDevice, view, *param, prep, m, D3DPT_TRIANGLELIST, 2, v, false);
}
