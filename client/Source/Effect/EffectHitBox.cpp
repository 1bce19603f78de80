/*
 * Builds the upright rectangles by which an element can be hit and tests them against the hit
 * shapes of a sprite. A callback asks BoxParam for its parameters, lays out corners for its type,
 * and stores their bounds in the element's list, usually after passing them through ElementMatrix.
 * Types with a single box overwrite the first entry, trail types refill the list at every step,
 * and type 24 keeps one box per segment. EffectHitTest reads that list and returns the hit value
 * of the first box that overlaps.
 */
#include "EffectHitBox.h"

#include "CEffectParam_Circle.h"
#include "CEffectParam_Poly.h"
#include "CEffectParam_Sprite.h"
#include "EffectElementPos.h"
#include "EffectMath.h"
#include "EffectParamAccess.h"

#include <Sys_CNEtc.h>
#include <d3dx9math.h>

#include <algorithm>
#include <cmath>

namespace {

using V = qvk::CNVec3;
using Quad = V[4];

// The frame every callback shares: the parameters when boxes are to be
// built; a finished element's list is emptied, a trail type's every step.
// The element keeps its parameters through the step: no counted reference.
template <class P>
P* BoxParam(CEffectObj& e, bool bRebuildEveryStep) {
  P* p = EffectParamCast<P>(e.m_refParam.Get());
  if (p == nullptr) return nullptr;
  // The list is emptied before the flag is tested, so a finished element or a trail type loses its
  // old boxes even when no new ones follow. In other cases the boxes stay, to be overwritten in
  // place.
  if (e.m_bFinished != 0 || bRebuildEveryStep) e.m_vecHitBox.Release();
  if (e.m_bFinished != 0 || (p->m_dwFlags & CEffectObj::FLAG_HITBOX) == 0) return nullptr;
  return p;
}

V Transform(const V& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out(v.x, v.y, v.z);
  D3DXVec3TransformCoord(&out, &out, &m);
  return {out.x, out.y, out.z};
}

// Scale, then rotation (always applied), translation at the element's position.
D3DXMATRIX ElementMatrix(const CEffectObj& e, const CEffectParam& p, bool bRotate) {
  D3DXMATRIX m;
  qvk::NMatScaling(&m, p.m_vScale.x, p.m_vScale.y, p.m_vScale.z);
  // Only EffectHitBoxCircle11 asks for no rotation.
  if (bRotate) qvk::NMatRotateYawPitchRoll(&m, p.m_vRot.x, p.m_vRot.y, p.m_vRot.z);
  const V at = GetEffectPos(e, p, p.m_vPos);
  // D3DX multiplies row vectors, so the fourth row is the translation. It is written last and
  // directly, which keeps scale and rotation from acting on the position.
  m._41 = at.x;
  m._42 = at.y;
  m._43 = at.z;
  return m;
}

t_EffectHitBox BoundTransformed(const Quad& q, const D3DXMATRIX& m, CEffectObj* pElement) {
  // The corners are transformed first and bounded afterwards, so the box is an upright rectangle
  // around the turned shape. Only the extremes count, and callers may list the corners in any
  // order.
  const Quad t = {Transform(q[0], m), Transform(q[1], m), Transform(q[2], m), Transform(q[3], m)};
  t_EffectHitBox box;
  EffectHitBoxFromQuad(t, &box, pElement);
  return box;
}

// The element's first box, made when it has none.
t_EffectHitBox& FirstBox(CEffectObj& e) {
  if (e.m_vecHitBox.empty()) e.m_vecHitBox.push_back(t_EffectHitBox());
  return e.m_vecHitBox[0];
}

void StoreFirst(CEffectObj& e, const t_EffectHitBox& box) {
  FirstBox(e) = box;
}

// The bounds of four corners given by their x and y, in screen order (y
// down), truncated; with the element, its hit value and itself. Inlined:
// the corners then stay in registers.
__attribute__((always_inline)) inline void BoxOfCorners(const float (&x)[4], const float (&y)[4], t_EffectHitBox* pBox, CEffectObj* pElement) {
  float minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
  for (int i = 1; i < 4; ++i) {
    if (x[i] < minX) minX = x[i];
    if (x[i] > maxX) maxX = x[i];
    if (y[i] < minY) minY = y[i];
    if (y[i] > maxY) maxY = y[i];
  }
  pBox->m_nLeft = EffectTruncInt(minX);
  pBox->m_nRight = EffectTruncInt(maxX);
  // The element's y grows upwards and the box's downwards, so the highest corner gives the top:
  // corners from y 20 to 50 become top -50 and bottom -20.
  pBox->m_nTop = EffectTruncInt(-maxY);
  pBox->m_nBottom = EffectTruncInt(-minY);
  // Without an element only the four edges are written; the object and hit value in the box stay
  // as they were.
  if (pElement == nullptr) return;
  pBox->m_pObj = pElement;
  if (pElement->m_refParam) pBox->m_nHitValue = pElement->m_refParam->m_nHitValue;
}

// A circle type whose box is four corners in the element's frame.
template <class Corners>
void CircleBox(CEffectObj* pElement, bool bRotate, Corners corners) {
  const auto p = BoxParam<CEffectParam_Circle>(*pElement, false);
  if (!p) return;
  Quad q;
  corners(*p, q);
  StoreFirst(*pElement, BoundTransformed(q, ElementMatrix(*pElement, *p, bRotate), pElement));
}

float Larger(float r, float w) {
  return w > r ? w : r;
}

// A sprite's box is built every step of every sprite: the scaling turned
// about z is worked out as its two rows (the values the 4x4 matrix would
// hold) and applied to the flat corners, instead of building the matrix and
// transforming each corner through it. The corners stay in plain floats and
// the box is written in place: a corner array of vectors or a box copied
// whole would be read back wider than it was written, which stalls.
void SpriteBox(CEffectObj* pElement, bool bStanding) {
  const auto* p = BoxParam<CEffectParam_Sprite>(*pElement, false);
  if (p == nullptr) return;
  const float a = p->m_fAngle;  // most sprites never turn: sin and cos of 0 are exact
  // The angle itself serves as its sine when it is zero, so that -0.0 keeps its sign as std::sin
  // would keep it.
  const float s = a == 0.0f ? a : std::sin(a), c = a == 0.0f ? 1.0f : std::cos(a);
  const float sx = p->m_vScale.x, sy = p->m_vScale.y;
  // Written out, x is (fx * c - fy * s) * sx and y is (fx * s + fy * c) * sy: the corner is turned
  // first and then scaled along the fixed axes. A quarter turn with sx 2 and sy 3 takes the corner
  // (10, 0) to (0, 30).
  const float m11 = c * sx, m12 = s * sy, m21 = -s * sx, m22 = c * sy;
  const V at = GetEffectPos(*pElement, *p, p->m_vPos);
  const float w = p->m_afSize[0], h = p->m_afSize[1];
  // A standing sprite reaches from its position upwards, others lie around it: a height of 40
  // spans 0 to 40 or -20 to 20.
  const float y0 = bStanding ? 0.0f : -h / 2, y1 = bStanding ? h : h / 2;
  const float fx[4] = {-w / 2, -w / 2, w / 2, w / 2}, fy[4] = {y0, y1, y0, y1};
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = fx[i] * m11 + fy[i] * m21 + at.x;
    y[i] = fx[i] * m12 + fy[i] * m22 + at.y;
  }
  t_EffectHitBox& box = FirstBox(*pElement);
  // The entry is reused from step to step, so it is reset before the new values go in.
  box = t_EffectHitBox();
  BoxOfCorners(x, y, &box, pElement);
}

template <class Corners>
void PolyBox(CEffectObj* pElement, Corners corners) {
  const auto p = BoxParam<CEffectParam_Poly>(*pElement, false);
  if (!p) return;
  const V* o = p->m_avPointOut;
  Quad q;
  corners(o, q);
  StoreFirst(*pElement, BoundTransformed(q, ElementMatrix(*pElement, *p, true), pElement));
}

// The trail record of step s and its offset from the current position.
const t_EffectHistoryRecord* TrailRecord(const CEffectParam_Circle& p, int64_t s) {
  const size_t n = p.m_vecTrail.size();
  if (n == 0 || p.m_nTrailSize <= 0) return nullptr;
  // The trail is a ring: with a size of 8, step 19 lies in slot 3. The caller must keep s at 0 or
  // above, as a negative remainder would make no valid slot. A vector shorter than the ring gives
  // null for the slots it lacks.
  const size_t slot = static_cast<size_t>(s % p.m_nTrailSize);
  return slot < n ? &p.m_vecTrail[slot] : nullptr;
}

// Walks the trail records newest first for the trail types.
template <class Visit>
void WalkTrail(const CEffectObj& e, const CEffectParam_Circle& p, Visit visit) {
  const int64_t age = int64_t{e.m_nFrame} - p.m_nDelay;
  for (int64_t i = 0; i < p.m_nTrailSize; ++i) {
    // The newest record is that of the step before the current age: an age of 10 visits steps 9,
    // 8, 7 and so on.
    const int64_t s = age - 1 - i;
    // The walk ends at the element's first step or where the ring no longer reaches: with
    // m_nTrailFrame at 30 and a size of 8, no step below 22 is read.
    if (s < 0 || s < int64_t{p.m_nTrailFrame} - p.m_nTrailSize) return;
    const t_EffectHistoryRecord* r = TrailRecord(p, s);
    if (r == nullptr) return;
    // ElementMatrix adds m_vPos again, so a record is taken relative to it; otherwise the position
    // would count twice.
    const V d(r->m_vPos.x - p.m_vPos.x, r->m_vPos.y - p.m_vPos.y, r->m_vPos.z - p.m_vPos.z);
    visit(i, *r, d);
  }
}

void TrailBoxes(CEffectObj* pElement, bool bRibbon) {
  const auto p = BoxParam<CEffectParam_Circle>(*pElement, true);
  if (!p) return;
  // One matrix, that of the current step, serves all records, so the older pieces also follow the
  // element's present scale and rotation.
  const D3DXMATRIX m = ElementMatrix(*pElement, *p, true);
  V prevIn, prevOut;
  WalkTrail(*pElement, *p, [&](int64_t i, const t_EffectHistoryRecord& r, const V& d) {
    const float c = std::cos(r.m_fSpin), s = std::sin(r.m_fSpin);
    if (!bRibbon) {
      // The spin is an angle in the x-z plane: at spin 0 and radius 10 the box's centre lies 10
      // along x from the record's position.
      const V ctr(d.x + c * r.m_fRadius, d.y, d.z + s * r.m_fRadius);
      const float hw = r.m_fWidth / 2, hh = r.m_fHeight / 2;
      const Quad q = {{ctr.x - hw, ctr.y + hh, ctr.z},
                      {ctr.x + hw, ctr.y + hh, ctr.z},
                      {ctr.x - hw, ctr.y - hh, ctr.z},
                      {ctr.x + hw, ctr.y - hh, ctr.z}};
      pElement->m_vecHitBox.push_back(BoundTransformed(q, m, pElement));
      return;
    }
    const float outer = r.m_fRadius + r.m_fWidth;
    const V in(d.x + c * r.m_fRadius, d.y, d.z + s * r.m_fRadius);
    const V out(d.x + c * outer, d.y + r.m_fHeight, d.z + s * outer);
    // A piece of ribbon lies between two neighbouring records, so the first visit only leaves its
    // edge for the next one: 5 records give 4 boxes.
    if (i > 0) pElement->m_vecHitBox.push_back(BoundTransformed({prevIn, prevOut, in, out}, m, pElement));
    prevIn = in;
    prevOut = out;
  });
}

}  // namespace

void EffectHitBoxFromQuad(const qvk::CNVec3 (&q)[4], t_EffectHitBox* pBox, CEffectObj* pElement) {
  // Depth is dropped here; only x and y bound the box.
  const float x[4] = {q[0].x, q[1].x, q[2].x, q[3].x}, y[4] = {q[0].y, q[1].y, q[2].y, q[3].y};
  BoxOfCorners(x, y, pBox, pElement);
}

int32_t EffectHitTest(const std::vector<t_SprHitShape>& shapes, CEffectObj* pObj) {
  if (pObj == nullptr) return -1;
  const EffectHitBoxList& boxes = pObj->GetHitBoxes();
  for (const t_SprHitShape& shape : shapes) {
    // A shape takes part only when its lowest flag bit is set and its kind is 1.
    if ((shape.m_byFlags & 1) == 0 || shape.m_byKind != 1) continue;
    const float x2 = shape.m_afRect[0], y2 = shape.m_afRect[1], w2 = shape.m_afRect[2],
                h2 = shape.m_afRect[3];
    for (const t_EffectHitBox& box : boxes) {
      float x1 = static_cast<float>(box.m_nLeft), y1 = static_cast<float>(box.m_nTop);
      float w1 = static_cast<float>(box.m_nRight) - x1, h1 = static_cast<float>(box.m_nBottom) - y1;
      // Edges stored the wrong way round are put in order, as the overlap test needs sizes of 0 or
      // more: left 30 and right 10 become x 10 and width 20.
      if (w1 < 0) x1 += w1, w1 = -w1;
      if (h1 < 0) y1 += h1, h1 = -h1;
      // Only a box without width and height is passed over; one that is flat in a single direction
      // still counts, as a line.
      if (w1 == 0 && h1 == 0) continue;
      // The comparisons are strict, so touching edges are no hit: a box from 0 to 10 misses a
      // shape that begins at 10. The shapes' order, then the boxes' order, decides which value is
      // returned, and -1 means that nothing overlapped.
      if (x1 < x2 + w2 && x1 + w1 > x2 && y1 < y2 + h2 && y1 + h1 > y2) return box.m_nHitValue;
    }
  }
  return -1;
}

void EffectHitBoxSprite1(CEffectObj* pElement) {
  SpriteBox(pElement, false);
}
void EffectHitBoxSprite9(CEffectObj* pElement) {
  SpriteBox(pElement, true);
}

void EffectHitBoxSprite29(CEffectObj* pElement) {
  const auto p = BoxParam<CEffectParam_Sprite>(*pElement, false);
  if (!p) return;
  const float w = p->m_afSize[0], h = p->m_afSize[1];
  // The quad lies around x 800 and y 0 whatever the element's position, scale or angle: a width of
  // 100 spans 750 to 850.
  const Quad q = {
      {800 - w / 2, -h / 2, 0}, {800 - w / 2, h / 2, 0}, {800 + w / 2, -h / 2, 0}, {800 + w / 2, h / 2, 0}};
  t_EffectHitBox box;
  EffectHitBoxFromQuad(q, &box, pElement);
  StoreFirst(*pElement, box);
}

void EffectHitBoxCircle2(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // Radius and width add up to the outer reach: 10 and 5 give x from -15 to 15 before the
    // matrix. The upper corners lie at depth r and the lower ones at -r, so a tilt about x changes
    // the height of the box.
    const float r = p.m_fRadius + p.m_fWidth, h = p.m_fHeight;
    q[0] = {-r, h, r}, q[1] = {r, h, r}, q[2] = {-r, 0, -r}, q[3] = {r, 0, -r};
  });
}

void EffectHitBoxCircle3(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // The larger of radius and width is the reach here, not their sum: 10 and 5 give 10. The
    // depths are the reverse of type 2, so the same tilt moves the edges the other way.
    const float r = Larger(p.m_fRadius, p.m_fWidth), h = p.m_fHeight;
    q[0] = {-r, h, -r}, q[1] = {r, h, -r}, q[2] = {-r, 0, r}, q[3] = {r, 0, r};
  });
}

void EffectHitBoxCircle6(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // Measured as for type 3, but the corners run from x 0 to r and so cover only the positive
    // side.
    const float r = Larger(p.m_fRadius, p.m_fWidth), h = p.m_fHeight;
    q[0] = {0, h, -r}, q[1] = {r, h, -r}, q[2] = {0, 0, r}, q[3] = {r, 0, r};
  });
}

void EffectHitBoxCircle10(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // Half the width goes beyond the radius on each side, and the height is centred: radius 10 and
    // width 4 reach from -12 to 12.
    const float r = p.m_fRadius, hw = p.m_fWidth / 2, hh = p.m_fHeight / 2;
    q[0] = {-r - hw, hh, -r}, q[1] = {r + hw, hh, -r}, q[2] = {-r - hw, -hh, r}, q[3] = {r + hw, -hh, r};
  });
}

void EffectHitBoxCircle11(CEffectObj* pElement) {
  CircleBox(pElement, false, [](const CEffectParam_Circle& p, Quad& q) {
    // The corners lie flat at depth 0 and reach equally far up and down: radius 10, width 2 and
    // height 5 give 12 to each side and 17 up and down.
    const float r = p.m_fRadius, w = p.m_fWidth, h = p.m_fHeight;
    q[0] = {-r - w, h + w + r, 0}, q[1] = {w + r, h + w + r, 0}, q[2] = {-r - w, -r - w - h, 0},
    q[3] = {w + r, -r - w - h, 0};
  });
}

void EffectHitBoxCircle12(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // All corners lie at y 0, so the box has no height until a rotation tilts the square.
    const float r = p.m_fRadius;
    q[0] = {-r, 0, r}, q[1] = {r, 0, r}, q[2] = {-r, 0, -r}, q[3] = {r, 0, -r};
  });
}

void EffectHitBoxCircle22(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    const float hw = p.m_fWidth / 2, hh = p.m_fHeight / 2;
    q[0] = {-hw, hh, 0}, q[1] = {hw, hh, 0}, q[2] = {-hw, -hh, 0}, q[3] = {hw, -hh, 0};
  });
}

void EffectHitBoxCircle32(CEffectObj* pElement) {
  CircleBox(pElement, true, [](const CEffectParam_Circle& p, Quad& q) {
    // These are the same four corners as for type 12 in another order, which gives the same box.
    const float r = p.m_fRadius;
    q[0] = {-r, 0, -r}, q[1] = {r, 0, -r}, q[2] = {-r, 0, r}, q[3] = {r, 0, r};
  });
}

void EffectHitBoxCircle13(CEffectObj* pElement) {
  TrailBoxes(pElement, false);
}
void EffectHitBoxCircle14(CEffectObj* pElement) {
  TrailBoxes(pElement, true);
}

void EffectHitBoxCircle15(CEffectObj* pElement) {
  const auto p = BoxParam<CEffectParam_Circle>(*pElement, false);
  if (!p) return;
  // Only the centre goes through the matrix. The radius is scaled below by x and y, so a rotation
  // does not change the size: radius 10 with scales 2 and 1 gives a box of 40 by 20.
  const V c = Transform(V(), ElementMatrix(*pElement, *p, true));
  const float rx = p->m_fRadius * p->m_vScale.x, ry = p->m_fRadius * p->m_vScale.y;
  const Quad q = {
      {c.x - rx, c.y + ry, 0}, {c.x - rx, c.y - ry, 0}, {c.x + rx, c.y + ry, 0}, {c.x + rx, c.y - ry, 0}};
  t_EffectHitBox box;
  EffectHitBoxFromQuad(q, &box, pElement);
  StoreFirst(*pElement, box);
}

void EffectHitBoxPoly4(CEffectObj* pElement) {
  PolyBox(pElement, [](const V* o, Quad& q) { q[0] = o[0], q[1] = o[1], q[2] = o[2], q[3] = o[3]; });
}

void EffectHitBoxPoly17(CEffectObj* pElement) {
  // This type uses two points. Each is given twice to fill the quad, which leaves the bounds
  // unchanged.
  PolyBox(pElement, [](const V* o, Quad& q) { q[0] = o[0], q[1] = o[1], q[2] = o[0], q[3] = o[1]; });
}

void EffectHitBoxPoly21(CEffectObj* pElement) {
  // Points 0, 2 and 3 count here and point 1 does not; point 0 is repeated as the fourth corner.
  PolyBox(pElement, [](const V* o, Quad& q) { q[0] = o[0], q[1] = o[2], q[2] = o[3], q[3] = o[0]; });
}

void EffectHitBoxPoly24(CEffectObj* pElement) {
  const auto p = BoxParam<CEffectParam_Poly>(*pElement, false);
  if (!p) return;
  // The list is sized only while it is empty; later steps overwrite its boxes in place, and a
  // negative segment count makes none.
  if (pElement->m_vecHitBox.empty())
    pElement->m_vecHitBox.resize(static_cast<size_t>(std::max(0, p->m_nSegments)));
  const D3DXMATRIX m = ElementMatrix(*pElement, *p, true);
  for (int32_t i = 0; i < p->m_nSegments; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Segment k needs vertices k and k + 1, so 4 segments need 5 vertices. The loop stops at the
    // first segment that lacks its end vertex or its box, which also covers a segment count that
    // grew after the list was sized.
    if (k + 1 >= p->m_vecSegVerts.size() || k >= pElement->m_vecHitBox.size()) break;
    const V& a = p->m_vecSegVerts[k];
    const V& b = p->m_vecSegVerts[k + 1];
    // The two vertices are opposite corners of an upright rectangle: (0, 0) and (10, 5) give 10 by
    // 5 before the matrix.
    const Quad q = {{a.x, b.y, b.z}, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}};
    pElement->m_vecHitBox[k] = BoundTransformed(q, m, pElement);
  }
}
