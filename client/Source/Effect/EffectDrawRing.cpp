/*
 * Builds ring and disc effects as triangle lists and submits them. Each draw function asks Prepare
 * for the typed parameter and the texture data and returns 0 on null; it then fills a stack vertex
 * array, builds a matrix and passes both to EffectSubmit. The 16-segment shapes read shared tables
 * of cosines and sines, while EffectDrawCircle33 works out its own rim in five-degree steps. Where
 * the radius enters differs: DrawRing and EffectDrawCircle12 put it in the vertices, DrawFlatDisc
 * and EffectDrawCircle33 draw a unit disc and put it in the matrix.
 */
#include "CEffectObj.h"
#include "CEffectParam_Circle.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectDrawHandlers.h"
#include "EffectParamAccess.h"
#include "TEffectAngles.h"

#include <Sys_CNEtc.h>

#include <cmath>

namespace {

// The typed parameter when every gate passes.
const CEffectParam_Circle* Prepare(const CEffectView& view, const CEffectObj& obj, bool bNeedTexture,
                                   t_EffectDrawPrep* pPrep) {
  // The shapes here share the two-colour gate and differ only in the need for a texture;
  // EffectDrawCircle12 is the one that passes false.
  return EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::Two, bNeedTexture, pPrep);
}

// The 17 angles a 16-segment loop visits.
using t_SegmentAngles = TEffectAngles<17>;

// Every 22.5 degrees.
const t_SegmentAngles& DegreeSegments() {
  // Built on the first call and kept for later ones. The factor turns degrees into radians.
  // Segment 15 reads index 16, which is 16 * 22.5 = 360 degrees, so the seventeenth entry closes
  // the ring.
  static const t_SegmentAngles angles = t_SegmentAngles::Make(17, 22.5f, 0.017453292f);
  return angles;
}

// Every 0.3926991 radians.
const t_SegmentAngles& RadianSegments() {
  // The step is already in radians, hence the factor of 1; 16 steps come to about 2 pi.
  static const t_SegmentAngles angles = t_SegmentAngles::Make(17, 0.3926991f, 1.0f);
  return angles;
}

// 16 segments of a ring; bFacing puts the ring in the x-y plane.
int32_t DrawRing(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj, bool bFacing) {
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, obj, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float A = p.m_fRadius, B = p.m_fHeight, C = p.m_fWidth;
  const t_SegmentAngles& angles = DegreeSegments();
  // The two axes have their own radii, so a non-zero height makes the ring an ellipse. With A = 2
  // and B = 1 the inner edge reaches 2 along x (k = 0) and 3 along the second axis (k = 4).
  const auto at = [&](float r1, float r2, int k) {
    const float c = angles.c[k] * r1, s = angles.s[k] * r2;
    return bFacing ? qvk::CNVec3(c, s, 0.0f) : qvk::CNVec3(c, 0.0f, s);
  };
  t_EffectVertex v[16 * 6];
  for (int i = 0; i < 16; ++i) {
    const qvk::CNVec3 ia = at(A, A + B, i), ib = at(A, A + B, i + 1);
    // The outer edge adds the width to both radii: with C = 0.5 the inner radii 2 and 3 become 2.5
    // and 3.5.
    const qvk::CNVec3 oa = at(A + C, A + B + C, i), ob = at(A + C, A + B + C, i + 1);
    t_EffectVertex* q = v + i * 6;
    // Each segment takes the whole texture rectangle, corners 2 and 3 inside and 1 and 0 outside,
    // so the picture repeats 16 times round the ring. The two triangles share the diagonal from ib
    // to oa.
    q[0].SetAt(ia, p.m_dwColor0, p.m_dwColor2, prep.U(2), prep.V(2));
    q[1].SetAt(ib, p.m_dwColor0, p.m_dwColor2, prep.U(3), prep.V(3));
    q[2].SetAt(oa, p.m_dwColor1, p.m_dwColor3, prep.U(1), prep.V(1));
    q[3] = q[2];
    q[4] = q[1];
    q[5].SetAt(ob, p.m_dwColor1, p.m_dwColor3, prep.U(0), prep.V(0));
  }
  D3DMATRIX m;
  if (bFacing) {
    EffectBillboard(&m, view, EffectScaledOffsetPos(obj, p, view));
    EffectScaleByVec(&m, EffectScaleProduct(obj, p, 1.0f));
  } else {
    EffectMakeWorldMatrix(&m, obj, p, view);
  }
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 32, v, true);
}

// A textured disc of 16 triangles with the texture laid flat on it.
int32_t DrawFlatDisc(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj, bool bFacing) {
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, obj, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float A = p.m_fRadius;
  float X = p.m_fWidth, Y = p.m_fHeight;
  // A width or height below 1, zero and negative ones included, counts as 100, which keeps the
  // divisions in rim away from zero: 0.9 becomes 100, 1.5 stays.
  if (std::trunc(X) < 1.0f) X = 100.0f;
  if (std::trunc(Y) < 1.0f) Y = 100.0f;
  const float uA = prep.U(0), vA = prep.V(0), du = prep.U(1) - prep.U(0), dv = prep.V(2) - prep.V(0);
  const t_SegmentAngles& angles = DegreeSegments();
  const auto rim = [&](int k, t_EffectVertex* out) {
    const float c = angles.c[k], s = angles.s[k];
    // The rim point lies on the unit circle, and the radius reaches the texture through A / X and
    // A / Y. With A = 50 and X = 100, u runs from uA + 0.25 * du to uA + 0.75 * du, so the disc
    // shows the middle half; a radius above X reads past the rectangle.
    out->Set(c, bFacing ? s : 0.0f, bFacing ? 0.0f : s, p.m_dwColor0, p.m_dwColor2,
             uA + du * (1.0f + A * c / X) / 2.0f, vA + dv * (1.0f + A * s / Y) / 2.0f);
  };
  t_EffectVertex v[16 * 3];
  for (int i = 0; i < 16; ++i) {
    v[i * 3].Set(0.0f, 0.0f, 0.0f, p.m_dwColor1, p.m_dwColor3, uA + du / 2.0f, vA + dv / 2.0f);
    rim(i, &v[i * 3 + 1]);
    rim(i + 1, &v[i * 3 + 2]);
  }
  // The radius goes into the scale here, where DrawRing passes 1, because these vertices are of
  // unit size.
  const qvk::CNVec3 s = EffectScaleProduct(obj, p, A);
  D3DMATRIX m;
  if (bFacing) {
    EffectBillboard(&m, view, EffectScaledOffsetPos(obj, p, view));
    EffectScaleByVec(&m, s);
    qvk::NMatRotateZ(&m, p.m_vRot.z);
  } else {
    EffectMatScaling(&m, s);
    EffectMatRotate(&m, p.m_vRot);
    const qvk::CNVec3 pos = EffectScaledOffsetPos(obj, p, view);
    // Written straight into the translation row after scaling and turning, so neither of them
    // moves the position.
    m._41 = pos.x, m._42 = pos.y, m._43 = pos.z;
  }
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 16, v, true);
}

}  // namespace

int32_t EffectDrawCircle2(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawRing(pDevice, *pView, *pObj, false);
}

int32_t EffectDrawCircle11(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawRing(pDevice, *pView, *pObj, true);
}

int32_t EffectDrawCircle12(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, *pObj, false, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float A = p.m_fRadius;
  const t_SegmentAngles& angles = RadianSegments();
  t_EffectVertex v[16 * 3];
  for (int i = 0; i < 16; ++i) {
    v[i * 3].Set(0.0f, 0.0f, 0.0f, p.m_dwColor0, p.m_dwColor2, 0.0f, 0.0f);
    // Point i + 1 comes before point i, so these triangles wind the opposite way to those of the
    // flat DrawFlatDisc.
    v[i * 3 + 1].Set(A * angles.c[i + 1], 0.0f, A * angles.s[i + 1], p.m_dwColor0, p.m_dwColor2, 0.0f, 0.0f);
    v[i * 3 + 2].Set(A * angles.c[i], 0.0f, A * angles.s[i], p.m_dwColor0, p.m_dwColor2, 0.0f, 0.0f);
  }
  D3DMATRIX m;
  EffectMakeWorldMatrix(&m, *pObj, p, view);
  // Prepare did not insist on a texture; clearing the pointer makes the disc plain colour, which
  // is why the texture coordinates can all be 0.
  prep.pTexture = nullptr;
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 16, v, true);
}

int32_t EffectDrawCircle31(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawFlatDisc(pDevice, *pView, *pObj, true);
}

int32_t EffectDrawCircle32(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawFlatDisc(pDevice, *pView, *pObj, false);
}

int32_t EffectDrawCircle33(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, obj, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float K = p.m_fCircleE * 0.5f, phi = p.m_fCircleD;
  const float uA = prep.U(0), vA = prep.V(0), du = prep.U(1) - prep.U(0), dv = prep.V(2) - prep.V(0);
  const auto rim = [&](float t, t_EffectVertex* out) {
    const float c = std::cos(EffectDegToRad(t)), s = std::sin(EffectDegToRad(t));
    // A wave of amplitude 0.5 shifts x according to the height s, while the texture coordinates
    // stay those of the plain circle, so the picture bends with the disc. With K = 0 the whole rim
    // shifts by the same 0.5 * cos(phi); the centre vertex does not move.
    out->Set(c + 0.5f * std::cos(K * s + phi), s, 0.0f, p.m_dwColor0, p.m_dwColor2,
             uA + du * (1.0f + c) / 2.0f, vA + dv * (1.0f + s) / 2.0f);
  };
  t_EffectVertex v[72 * 3];
  float a = 0.0f;
  // Multiples of 5 up to 360 are exact in a float, so the end of one segment equals the start of
  // the next and no gap opens.
  for (int i = 0; i < 72; ++i, a += 5.0f) {
    v[i * 3].Set(0.0f, 0.0f, 0.0f, p.m_dwColor1, p.m_dwColor3, uA + du / 2.0f, vA + dv / 2.0f);
    rim(a, &v[i * 3 + 1]);
    rim(a + 5.0f, &v[i * 3 + 2]);
  }
  D3DMATRIX m;
  EffectBillboard(&m, view, EffectScaledOffsetPos(obj, p, view));
  EffectScaleByVec(&m, obj.m_vScale);
  qvk::NMatScale(&m, p.m_vScale.x, p.m_vScale.y, 1.0f);
  qvk::NMatScale(&m, p.m_fRadius, p.m_fRadius, p.m_fRadius);
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 72, v, true);
}
