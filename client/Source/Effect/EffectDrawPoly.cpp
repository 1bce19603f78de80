/*
 * Draws flat shapes and beams, mostly from the points held in an element's parameters. Shapes copy
 * points straight into vertices. Beams take a direction, widen it at both ends into the edges of
 * two overlapping bands and fill the space between two such edges. Segmented beams get their
 * points through a function, so the curved and the jittered kind share one loop. Every handler
 * passes the gates first and returns 0 when they refuse, and nothing is kept from one draw to the
 * next.
 */
#include "CEffectObj.h"
#include "CEffectParam_Poly.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectDrawHandlers.h"
#include "EffectMath.h"
#include "EffectParamAccess.h"

#include <algorithm>

namespace {

const CEffectParam_Poly* Prepare(const CEffectView& view, const CEffectObj& obj, t_EffectDrawPrep* pPrep) {
  return EffectPrepareTyped<CEffectParam_Poly>(view, obj, EffectColourGate::Two, true, pPrep);
}

struct t_UV {
  float u, v;
};
t_UV Corner(const t_EffectDrawPrep& prep, int c) {
  return {prep.U(c), prep.V(c)};
}
// t is not clamped: 0 gives a, 1 gives b.
t_UV Between(t_UV a, t_UV b, float t) {
  return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// The edge of both bands across a point of the beam: [0] outer, [1] inner;
// A side then B side.
struct t_BeamEdge {
  t_EffectVertex a[2], b[2];
};

// d has to be of unit length, or the widths change with it. q is d turned a quarter in the xy
// plane: for d = (1, 0, 0) it is (0, -1, 0), so side A lies at lower y and side B at higher. The z
// part of d adds nothing, so a beam narrows as it leans towards z.
t_BeamEdge Edge(const CEffectParam_Poly& p, const qvk::CNVec3& at, const qvk::CNVec3& d, t_UV ua, t_UV ub) {
  const qvk::CNVec3 q(d.y, -d.x, 0.0f);
  t_BeamEdge e;
  // These are half widths: a value of 2 makes the outer band 6 across and the inner 4. The outer
  // band takes the second colour set, the inner the first, and both span the same texture
  // coordinates.
  const float widths[2] = {1.5f * p.m_fPolyValue, p.m_fPolyValue};
  const uint32_t diffuse[2] = {p.m_dwColor1, p.m_dwColor0}, specular[2] = {p.m_dwColor3, p.m_dwColor2};
  for (int k = 0; k < 2; ++k) {
    const float v = widths[k];
    e.a[k].Set(at.x + q.x * v, at.y + q.y * v, at.z, diffuse[k], specular[k], ua.u, ua.v);
    e.b[k].Set(at.x - q.x * v, at.y - q.y * v, at.z, diffuse[k], specular[k], ub.u, ub.v);
  }
  return e;
}

// Outer band, then inner band, between two edges.
HRESULT DrawPiece(IDirect3DDevice9* pDevice, const CEffectView& view, const CEffectParam_Poly& p,
                  const t_EffectDrawPrep& prep, const D3DMATRIX& world, const t_BeamEdge& s,
                  const t_BeamEdge& e) {
  t_EffectVertex v[12];
  // Index 0 is the outer band, so the inner one comes later in the list and is drawn after it.
  for (int k = 0; k < 2; ++k) {
    t_EffectVertex* out = v + 6 * k;
    out[0] = s.a[k], out[1] = s.b[k], out[2] = e.a[k];
    out[3] = e.a[k], out[4] = s.b[k], out[5] = e.b[k];
  }
  return EffectSubmit(pDevice, view, p, prep, world, D3DPT_TRIANGLELIST, 4, v, true);
}

// Whether the step is drawn: not all zero; normalised.
bool Direction(qvk::CNVec3* pD) {
  // Tested before Normalize, since a zero vector has no direction to give the edges.
  if (pD->IsZero()) return false;
  pD->Normalize();
  return true;
}

int32_t DrawStraightBeam(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj,
                         bool bFromStart) {
  t_EffectDrawPrep prep;
  const CEffectParam_Poly* param = Prepare(view, obj, &prep);
  if (!param) return 0;
  const CEffectParam_Poly& p = *param;
  const qvk::CNVec3 s = p.m_avPointOut[0];
  qvk::CNVec3 e = p.m_avPointOut[1];
  if (bFromStart) {
    // The end is moved by the offset less the draw position. Flag 0x4 reverses the x and z parts
    // but not y: with t = (5, 1, 0) an end at the origin goes to (5, 1, 0), or to (-5, 1, 0) with
    // the flag.
    const qvk::CNVec3 t = EffectVecSub(p.m_vPolyOffset, EffectGetDrawPos(obj, p, p.m_vPos, view));
    e = (p.m_dwFlags & 0x4) != 0 ? qvk::CNVec3(e.x - t.x, e.y + t.y, e.z - t.z)
                                 : qvk::CNVec3(e.x + t.x, e.y + t.y, e.z + t.z);
  }
  qvk::CNVec3 d = EffectVecSub(e, s);
  if (!Direction(&d)) return 0;
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, obj, p, view);
  // The texture's top edge lies at the start of the beam and its bottom edge at the end, so V runs
  // along the beam and U across it.
  return DrawPiece(pDevice, view, p, prep, world, Edge(p, s, d, Corner(prep, 0), Corner(prep, 1)),
                   Edge(p, e, d, Corner(prep, 3), Corner(prep, 2)));
}

// Segment i's end point (t = (i + 1) / N).
using SegmentPoint = qvk::CNVec3 (*)(const CEffectParam_Poly&, int32_t);

// The curve runs from point 0 to point 3; points 1 and 2 only set the tangents. With 4 segments, i
// = 0 gives t = 0.25 and i = 3 gives 1. A negative i asks for the start and skips the division,
// which also covers a segment count of 0.
qvk::CNVec3 CurvePoint(const CEffectParam_Poly& p, int32_t i) {
  const qvk::CNVec3* q = p.m_avPointOut;
  const float t = i < 0 ? 0.0f : static_cast<float>(i + 1) / static_cast<float>(p.m_nSegments);
  return EffectHermite(q[0], EffectVecSub(q[1], q[0]), q[3], EffectVecSub(q[3], q[2]), t);
}

// The start stays unshifted. Index i needs i + 2 vertices and i + 1 shifts; DrawSegmentedBeam
// limits its count to keep that true.
qvk::CNVec3 JitterPoint(const CEffectParam_Poly& p, int32_t i) {
  if (i < 0) return p.m_vecSegVerts[0];
  const qvk::CNVec3& v = p.m_vecSegVerts[static_cast<size_t>(i) + 1];
  return {v.x + p.m_vecSegWork[static_cast<size_t>(i)], v.y, v.z};
}

int32_t DrawSegmentedBeam(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj,
                          SegmentPoint fnPoint, bool bJitter) {
  t_EffectDrawPrep prep;
  const CEffectParam_Poly* param = Prepare(view, obj, &prep);
  if (!param) return 0;
  const CEffectParam_Poly& p = *param;
  int32_t n = p.m_nSegments;
  if (bJitter) {
    // An empty list has no start point, and size() - 1 below would wrap round to a huge count.
    if (p.m_vecSegVerts.empty()) return 0;
    // A negative count becomes 0 before the unsigned cast. With 8 segments asked for, 6 vertices
    // and 7 shifts, n is 5.
    n = static_cast<int32_t>(
        std::min({static_cast<size_t>(std::max(n, 0)), p.m_vecSegVerts.size() - 1, p.m_vecSegWork.size()}));
  }
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, obj, p, view);
  qvk::CNVec3 prev = fnPoint(p, -1);
  t_BeamEdge edge{};
  bool bHaveEdge = false;
  HRESULT hr = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Divides by the limited n, so t reaches 1 at the last segment even when fewer are drawn than
    // asked for.
    const float t = static_cast<float>(i + 1) / static_cast<float>(n);
    const qvk::CNVec3 e = fnPoint(p, i);
    qvk::CNVec3 d = EffectVecSub(e, prev);
    // A step of zero length is skipped with prev and edge left as they are; the next piece then
    // covers the skipped share of the texture too.
    if (!Direction(&d)) continue;
    // The first drawn segment starts the beam at the start point.
    if (!bHaveEdge) edge = Edge(p, prev, d, Corner(prep, 0), Corner(prep, 1));
    bHaveEdge = true;
    const t_BeamEdge end = Edge(p, e, d, Between(Corner(prep, 0), Corner(prep, 3), t),
                                Between(Corner(prep, 1), Corner(prep, 2), t));
    hr = DrawPiece(pDevice, view, p, prep, world, edge, end);
    // Reusing the end edge as the next start joins the pieces without a gap, even where the beam
    // bends.
    edge = end;
    prev = e;
  }
  // The result of the last piece alone, or 0 when no segment was drawn.
  return hr;
}

// One vertex of a shape drawn straight through the points: which point,
// which colour set (0 first, 1 second), which texture corner.
struct t_PointCorner {
  int point, set, corner;
};

// N - 2 triangles is right for a strip of any N, but for a triangle list only when N is 3.
template <size_t N>
int32_t DrawPointCorners(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj,
                         const t_PointCorner (&corners)[N], D3DPRIMITIVETYPE eType) {
  t_EffectDrawPrep prep;
  const CEffectParam_Poly* param = Prepare(view, obj, &prep);
  if (!param) return 0;
  const CEffectParam_Poly& p = *param;
  t_EffectVertex v[N];
  for (size_t i = 0; i < N; ++i) {
    const t_PointCorner& c = corners[i];
    v[i].SetAt(p.m_avPointOut[c.point], c.set == 0 ? p.m_dwColor0 : p.m_dwColor1,
               c.set == 0 ? p.m_dwColor2 : p.m_dwColor3, prep.U(c.corner), prep.V(c.corner));
  }
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, obj, p, view);
  return EffectSubmit(pDevice, view, p, prep, world, eType, static_cast<UINT>(N - 2), v, true);
}

}  // namespace

int32_t EffectDrawPoly4(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  // The strip order makes the triangles 3-0-2 and 0-2-1, which fill the quad. Each point takes the
  // texture corner of its own number, and the colour runs from the edge 0-1 to the edge 3-2.
  static constexpr t_PointCorner kStrip[4] = {{3, 1, 3}, {0, 0, 0}, {2, 1, 2}, {1, 0, 1}};
  return DrawPointCorners(pDevice, *pView, *pObj, kStrip, D3DPT_TRIANGLESTRIP);
}

int32_t EffectDrawPoly21(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  // Point 2 takes corner 1 here, so the triangle shows the texture half cut off by corners 3, 0
  // and 1.
  static constexpr t_PointCorner kTriangle[3] = {{3, 1, 3}, {0, 0, 0}, {2, 1, 1}};
  return DrawPointCorners(pDevice, *pView, *pObj, kTriangle, D3DPT_TRIANGLELIST);
}

int32_t EffectDrawPoly16(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  t_EffectDrawPrep prep;
  const CEffectParam_Poly* param = Prepare(*pView, *pObj, &prep);
  if (!param) return 0;
  const CEffectParam_Poly& p = *param;
  t_EffectDrawPrep plain;  // untextured, every coordinate 0
  t_EffectVertex outer[6], inner[6];
  // prep serves the gates alone; the quads and the submission use plain instead.
  EffectUnitQuad(outer, -0.5f, 0.5f, plain, p.m_dwColor1, p.m_dwColor3);
  EffectUnitQuad(inner, -0.5f, 0.5f, plain, p.m_dwColor0, p.m_dwColor2);
  t_EffectVertex v[12];
  for (int i = 0; i < 6; ++i) {
    v[i] = outer[i];
    // The quad helper makes a half size of 0.5, so doubling leaves the outer square twice as wide
    // as the inner. The billboard matrix gets no element or parameter scale here.
    v[i].x *= 2.0f, v[i].y *= 2.0f;  // half size 1.0
    v[6 + i] = inner[i];
  }
  D3DMATRIX world;
  EffectBillboard(&world, *pView, EffectPlainOffsetPos(*pObj, p, *pView));
  return EffectSubmit(pDevice, *pView, p, plain, world, D3DPT_TRIANGLELIST, 4, v, false);
}

int32_t EffectDrawPoly17(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawStraightBeam(pDevice, *pView, *pObj, false);
}

int32_t EffectDrawPoly35(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawStraightBeam(pDevice, *pView, *pObj, true);
}

int32_t EffectDrawPoly18(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawSegmentedBeam(pDevice, *pView, *pObj, CurvePoint, false);
}

int32_t EffectDrawPoly24(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawSegmentedBeam(pDevice, *pView, *pObj, JitterPoint, true);
}
