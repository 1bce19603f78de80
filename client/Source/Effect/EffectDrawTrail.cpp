/*
 * Draws effects laid out round a circle or along an element's recorded past. EffectDrawCircle10
 * sets camera-facing rectangles at even angles, EffectDrawCircle13 sets one at each record, and
 * EffectDrawCircle14 joins neighbouring records into a band. The last two read the history through
 * WalkTrail, which calls them back from the newest record to the oldest and which they rely on for
 * that order. The trail is only read here, so its size, frame and delay fields must agree with its
 * contents before a draw.
 */
#include "CEffectObj.h"
#include "CEffectParam_Circle.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectDrawHandlers.h"
#include "EffectMath.h"
#include "EffectParamAccess.h"
#include "TEffectAngles.h"

#include <Sys_CNEtc.h>
#include <d3dx9math.h>

#include <array>
#include <cmath>

namespace {

// p carried by the matrix, as a point.
qvk::CNVec3 Transform(const qvk::CNVec3& p, const D3DMATRIX& m) {
  const D3DXVECTOR3 in(p.x, p.y, p.z);
  D3DXVECTOR3 out;
  // This D3DX call takes w as 1, so the translation row counts, and divides by the resulting w.
  // The cast works because D3DXMATRIX derives from D3DMATRIX and adds no data.
  D3DXVec3TransformCoord(&out, &in, reinterpret_cast<const D3DXMATRIX*>(&m));
  return {out.x, out.y, out.z};
}

// The matrix of a camera-facing rectangle C wide and B high (times the
// scales); only its place changes from one rectangle of an element to the
// next, so it is built once a draw.
D3DMATRIX FacingRectMatrix(const CEffectView& view, const CEffectObj& obj, const CEffectParam_Circle& p) {
  D3DMATRIX m;
  // Built at the origin, since DrawFacingRect writes the translation before each submission.
  EffectBillboard(&m, view, qvk::CNVec3());
  EffectScaleByVec(&m, obj.m_vScale);
  qvk::NMatScale(&m, p.m_vScale.x, p.m_vScale.y, 1.0f);
  qvk::NMatScale(&m, p.m_fWidth, p.m_fHeight, 1.0f);
  return m;
}

// One such rectangle at p: the matrix moved there.
HRESULT DrawFacingRect(IDirect3DDevice9* pDevice, const CEffectView& view, const CEffectParam_Circle& p,
                       const t_EffectDrawPrep& prep, D3DMATRIX* pMat, const qvk::CNVec3& at,
                       const t_EffectVertex (&v)[6]) {
  // The caller's matrix is changed in place. Its turn and scale stay, so the same matrix serves
  // the next rectangle.
  pMat->_41 = at.x, pMat->_42 = at.y, pMat->_43 = at.z;
  return EffectSubmit(pDevice, view, p, prep, *pMat, D3DPT_TRIANGLELIST, 2, v, true);
}

// The trail's records, newest first, that are still in the ring.
template <class F>
void WalkTrail(const CEffectObj& obj, const CEffectParam_Circle& p, F&& visit) {
  const int64_t n = p.m_nTrailSize;
  // A size that is not positive, or that differs from the vector's length, means no visits at all;
  // this also guards the remainder and the index below.
  if (n <= 0 || static_cast<int64_t>(p.m_vecTrail.size()) != n) return;
  const int64_t e = int64_t{obj.m_nFrame} - p.m_nDelay;
  // The oldest frame the ring still holds. With n = 4, a trail frame of 9 and e = 10, lo is 6 and
  // the walk takes frames 9, 8, 7, 6 from slots 1, 0, 3, 2.
  const int64_t lo = int64_t{p.m_nTrailFrame} - n + 1;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t s = e - 1 - i;
    // The frame number only falls from here, so the first one out of range ends the walk. A young
    // element stops at frame 0 with fewer than n visits.
    if (s < 0 || s < lo) return;
    visit(i, p.m_vecTrail[static_cast<size_t>(s % n)]);
  }
}

// The angle between two of n rectangles round the ring, in radians.
float RingStep(int32_t n) {
  // For 16 rectangles this is 22.5 degrees, about 0.3927 radians.
  return (0.017453292f / static_cast<float>(n)) * 360.0f;
}

// The angles of n rectangles for every n up to 32: worked out once.
constexpr int32_t kTabledRects = 32;
using t_RectAngles = TEffectAngles<kTabledRects>;

// Table k holds the angles for k rectangles, and table 0 stays at its default. The count must not
// be negative, which EffectDrawCircle10 ensures by replacing values below 1. Above 32 the result
// is null, and the caller computes each cosine and sine itself.
const t_RectAngles* TabledAngles(int32_t n) {
  static const std::array<t_RectAngles, kTabledRects + 1> tables = [] {
    std::array<t_RectAngles, kTabledRects + 1> out{};
    for (int32_t k = 1; k <= kTabledRects; ++k)
      out[static_cast<size_t>(k)] = t_RectAngles::Make(k, RingStep(k), 1.0f);
    return out;
  }();
  return n <= kTabledRects ? &tables[static_cast<size_t>(n)] : nullptr;
}

}  // namespace

int32_t EffectDrawCircle10(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param =
      EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::Two, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  // This field serves as the number of rectangles here; anything below 1 means 16.
  const int32_t n = p.m_nSpinDeg < 1 ? 16 : p.m_nSpinDeg;
  const float d = RingStep(n);
  const t_RectAngles* pAngles = TabledAngles(n);
  D3DMATRIX k;
  EffectMatScaling(&k, EffectScaleProduct(obj, p, 1.0f));
  EffectMatRotate(&k, p.m_vRot);
  const qvk::CNVec3 pos = EffectScaledOffsetPos(obj, p, view);
  k._41 = pos.x, k._42 = pos.y, k._43 = pos.z;
  t_EffectVertex v[6];
  EffectUnitQuad(v, -0.5f, 0.5f, prep, p.m_dwColor0, p.m_dwColor2);
  D3DMATRIX m = FacingRectMatrix(view, obj, p);
  HRESULT hr = 0;
  float t = 0.0f;
  for (int32_t i = 0; i < n; ++i, t += d) {
    const float c = pAngles != nullptr ? pAngles->c[i] : std::cos(t);
    const float s = pAngles != nullptr ? pAngles->s[i] : std::sin(t);
    // Only the centre point goes through k, so the ring tilts with the parameter's rotation while
    // each rectangle keeps facing the camera. The running angle t matters only when there is no
    // table.
    const qvk::CNVec3 at = Transform({p.m_fRadius * c, 0.0f, p.m_fRadius * s}, k);
    hr = DrawFacingRect(pDevice, view, p, prep, &m, at, v);
  }
  return hr;
}

int32_t EffectDrawCircle13(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  // The colours drawn come from the records and not from the parameter, which goes with the None
  // gate.
  const CEffectParam_Circle* param =
      EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::None, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const qvk::CNVec3 pos = EffectScaledOffsetPos(obj, p, view);
  D3DMATRIX rect = FacingRectMatrix(view, obj, p);
  HRESULT hr = 0;
  WalkTrail(obj, p, [&](int64_t, const t_EffectHistoryRecord& r) {
    // The record's spin and radius swing the point round its recorded position in the x-z plane: a
    // spin of 0 and a radius of 2 add 2 to x.
    const qvk::CNVec3 q(r.m_vPos.x + std::cos(r.m_fSpin) * r.m_fRadius, r.m_vPos.y,
                        r.m_vPos.z + std::sin(r.m_fSpin) * r.m_fRadius);
    D3DMATRIX m;
    qvk::NMatScaling(&m, obj.m_vScale.x * r.m_vScale.x, obj.m_vScale.y * r.m_vScale.y,
                     obj.m_vScale.z * r.m_vScale.z);
    EffectMatRotate(&m, r.m_vRot);
    // Scale and rotation mix in recorded values, but the translation is the element's present
    // position, so the whole trail moves along with it.
    m._41 = pos.x, m._42 = pos.y, m._43 = pos.z;
    t_EffectVertex v[6];
    EffectUnitQuad(v, -0.5f, 0.5f, prep, r.m_dwColor0, r.m_dwColor2);
    hr = DrawFacingRect(pDevice, view, p, prep, &rect, Transform(q, m), v);
  });
  return hr;
}

int32_t EffectDrawCircle14(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  CEffectObj& obj = *pObj;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param =
      EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::None, true, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, obj, p, view);
  const float fLast = static_cast<float>(p.m_nTrailSize - 1);
  t_EffectVertex inner[2], outer[2];  // [0] previous record, [1] current
  HRESULT hr = 0;
  WalkTrail(obj, p, [&](int64_t i, const t_EffectHistoryRecord& r) {
    // This runs from 0 at the newest record to 1 at the last slot of a full trail: with a size of
    // 5 the steps are 0.25. A trail still filling up ends before 1 and shows only part of the
    // texture.
    const float t = static_cast<float>(i) / fLast;
    // The newest record sits at the origin of the world matrix; older ones are placed by their
    // distance from the parameter's present position.
    const qvk::CNVec3 base = i == 0 ? qvk::CNVec3() : EffectVecSub(r.m_vPos, p.m_vPos);
    const float c = std::cos(r.m_fSpin), s = std::sin(r.m_fSpin);
    // The last pair moves down before the new one is written, so each band piece starts exactly
    // where the one before it ended.
    inner[0] = inner[1];
    outer[0] = outer[1];
    inner[1].Set(base.x + c * r.m_fRadius, base.y, base.z + s * r.m_fRadius, r.m_dwColor0, r.m_dwColor2,
                 prep.U(1) + (prep.U(0) - prep.U(1)) * t, prep.V(1) + (prep.V(0) - prep.V(1)) * t);
    outer[1].Set(base.x + c * (r.m_fRadius + r.m_fWidth), base.y + r.m_fHeight,
                 base.z + s * (r.m_fRadius + r.m_fWidth), r.m_dwColor1, r.m_dwColor3,
                 prep.U(2) + (prep.U(3) - prep.U(2)) * t, prep.V(2) + (prep.V(3) - prep.V(2)) * t);
    // The first visit has no earlier pair to join, so k records give k - 1 pieces, and a single
    // record submits nothing and returns 0.
    if (i == 0) return;
    const t_EffectVertex v[6] = {outer[0], inner[0], outer[1], outer[1], inner[0], inner[1]};
    hr = EffectSubmit(pDevice, view, p, prep, world, D3DPT_TRIANGLELIST, 2, v, true);
  });
  return hr;
}
