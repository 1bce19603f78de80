/*
 * Builds round bodies on the CPU as triangle lists and submits each in one call: whole spheres, a
 * dome, a wall between two rings and a half-ring collar. Every handler passes the gates first,
 * returning 0 when they refuse, then gets its vertices and then its world matrix. Sphere and dome
 * vertices come at unit size from caches that live between draws, so radius and height enter
 * through the matrix. The two walls are worked out afresh on the stack for every draw.
 */
#include "CEffectObj.h"
#include "CEffectParam_Circle.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectDrawHandlers.h"
#include "EffectParamAccess.h"

#include <Sys_CNEtc.h>

#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace {

// The texture is required here, and null means draw nothing. The pointer is borrowed from the
// element, so callers do not release it.
const CEffectParam_Circle* Prepare(const CEffectView& view, const CEffectObj& obj, t_EffectDrawPrep* pPrep) {
  return EffectPrepareTyped<CEffectParam_Circle>(view, obj, EffectColourGate::Two, true, pPrep);
}

// A point of the unit sphere at latitude p and longitude t (degrees).
qvk::CNVec3 SpherePoint(float p, float t) {
  // The height is the sine of the latitude and cp the radius of the circle there: p = 90 gives the
  // pole (0, 1, 0), p = 0 with t = 0 gives (1, 0, 0).
  const float cp = std::cos(EffectDegToRad(p)), sp = std::sin(EffectDegToRad(p));
  return {cp * std::cos(EffectDegToRad(t)), sp, cp * std::sin(EffectDegToRad(t))};
}

// The points where the bands (every 18 degrees from the pole down, 10 at
// most) meet the segments (every 22.5 degrees round): the same for every
// sphere, worked out once instead of four sines and cosines a vertex a draw.
using SphereGrid = std::array<std::array<qvk::CNVec3, 17>, 11>;

// Row 0 is the upper pole, row 5 the equator and row 10 the lower pole. The 17th column repeats
// the first angle, 360 degrees for 0, so the last segment finds its right-hand edge without
// wrapping the index.
const SphereGrid& SphereGridPoints() {
  static const SphereGrid grid = [] {
    SphereGrid g;
    for (size_t j = 0; j < g.size(); ++j)
      for (size_t i = 0; i < g[j].size(); ++i)
        g[j][i] = SpherePoint(90.0f - 18.0f * static_cast<float>(j), 22.5f * static_cast<float>(i));
    return g;
  }();
  return grid;
}

// k bands (10 at most) of 18 degrees from the pole down, 16 segments each.
void BuildBands(const CEffectParam& p, const t_EffectDrawPrep& prep, int32_t k, t_EffectVertex* v) {
  const SphereGrid& grid = SphereGridPoints();
  const float du = (prep.U(2) - prep.U(0)) * 0.0625f;
  // The V range is spread over the bands drawn, so it ends at V(2) for k = 5 (5 * 0.2) and k = 10
  // (10 * 0.1); another k would need its own factor.
  const float dv = (prep.V(2) - prep.V(0)) * (k == 5 ? 0.2f : 0.1f);
  for (int32_t j = 0; j < k; ++j) {
    // The lower colours of band j are the upper ones of band j + 1, so no colour edge shows where
    // bands meet. With k = 10 the upper pole has the first colour, the equator the halfway mix and
    // the lower pole the second.
    const uint32_t upD = EffectBandColour(p.m_dwColor0, p.m_dwColor1, k, j);
    const uint32_t upS = EffectBandColour(p.m_dwColor2, p.m_dwColor3, k, j);
    const uint32_t loD = EffectBandColour(p.m_dwColor0, p.m_dwColor1, k, j + 1);
    const uint32_t loS = EffectBandColour(p.m_dwColor2, p.m_dwColor3, k, j + 1);
    const float vj = prep.V(0) + static_cast<float>(j) * dv, vj1 = prep.V(0) + static_cast<float>(j + 1) * dv;
    const auto& upper = grid[static_cast<size_t>(j)];
    const auto& lower = grid[static_cast<size_t>(j) + 1];
    for (int i = 0; i < 16; ++i) {
      const size_t a = static_cast<size_t>(i), b = a + 1;
      const float ui = prep.U(0) + static_cast<float>(i) * du,
                  ui1 = prep.U(0) + static_cast<float>(i + 1) * du;
      // Cells lie band by band, six vertices each: band 2, segment 3 starts at (2 * 16 + 3) * 6 =
      // 210.
      t_EffectVertex* q = v + (j * 16 + i) * 6;
      q[0].SetAt(lower[a], loD, loS, ui, vj1);
      q[1].SetAt(upper[a], upD, upS, ui, vj);
      q[2].SetAt(lower[b], loD, loS, ui1, vj1);
      // Both triangles share the diagonal from q[1] to q[2]. In band 0 the upper points meet at
      // the pole and the second triangle has practically no area; it stays so that every cell
      // takes six vertices.
      q[3] = q[2];
      q[4] = q[1];
      q[5].SetAt(upper[b], upD, upS, ui1, vj);
    }
  }
}

// The bands last built for k bands, rebuilt only when an input of the build
// changes: spheres drawn one after another mostly share their colours and
// texture corners, and comparing those costs far less than 960 vertices.
// Draws run on the one render thread.
template <int32_t K>
const t_EffectVertex* CachedBands(const CEffectParam& p, const t_EffectDrawPrep& prep) {
  using Key = std::array<uint32_t, 8>;
  // Each K has its own pair of statics, so domes and spheres do not push each other out. A rebuild
  // for the same K overwrites the array behind a pointer returned earlier, so submit it before
  // asking again.
  static std::array<t_EffectVertex, K * 16 * 6> s_vertices;
  static std::optional<Key> s_key;
  // The key has to hold every value BuildBands reads from p and prep; one left out would let stale
  // vertices be drawn. Corners are compared by bit pattern, so 0.0 and -0.0 differ, which merely
  // costs a rebuild.
  const Key key{p.m_dwColor0,
                p.m_dwColor1,
                p.m_dwColor2,
                p.m_dwColor3,
                std::bit_cast<uint32_t>(prep.U(0)),
                std::bit_cast<uint32_t>(prep.U(2)),
                std::bit_cast<uint32_t>(prep.V(0)),
                std::bit_cast<uint32_t>(prep.V(2))};
  // An empty s_key differs from any key, so the first call builds.
  if (s_key != key) {
    BuildBands(p, prep, K, s_vertices.data());
    s_key = key;
  }
  return s_vertices.data();
}

// One segment of a wall: bottom and top at its two angles (a then b), the
// bottom in the first colour set, the top in the second; uv in that order.
void SetWallSegment(t_EffectVertex* q, const CEffectParam& p, const qvk::CNVec3 (&at)[4],
                    const float (&uv)[8]) {
  q[0].SetAt(at[0], p.m_dwColor0, p.m_dwColor2, uv[0], uv[1]);
  q[1].SetAt(at[1], p.m_dwColor1, p.m_dwColor3, uv[2], uv[3]);
  q[2].SetAt(at[2], p.m_dwColor0, p.m_dwColor2, uv[4], uv[5]);
  q[3] = q[2];
  q[4] = q[1];
  q[5].SetAt(at[3], p.m_dwColor1, p.m_dwColor3, uv[6], uv[7]);
}

// Rotation turns the sphere by m_vRot; Orbit instead uses m_vRot as the angles of a shift round
// the position and leaves the sphere unturned.
enum class SpherePlacing { Camera, Rotation, Orbit };

int32_t DrawSphere(IDirect3DDevice9* pDevice, const CEffectView& view, CEffectObj& obj,
                   SpherePlacing ePlacing) {
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, obj, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const t_EffectVertex* v = CachedBands<10>(p, prep);
  const float A = p.m_fRadius;
  D3DMATRIX m;
  if (ePlacing == SpherePlacing::Camera) {
    EffectBillboard(&m, view, EffectScaledOffsetPos(obj, p, view));
    EffectScaleByVec(&m, obj.m_vScale);
    // The parameter's z scale is left out, so the depth follows the element's z scale and the
    // radius alone.
    qvk::NMatScale(&m, p.m_vScale.x, p.m_vScale.y, 1.0f);
    qvk::NMatScale(&m, A, A, A);
  } else {
    EffectMatScaling(&m, EffectScaleProduct(obj, p, A));
    qvk::CNVec3 pos = EffectPlainOffsetPos(obj, p, view);
    if (ePlacing == SpherePlacing::Rotation) {
      EffectMatRotate(&m, p.m_vRot);
    } else {
      // The components go straight into cos and sin and so act as radians, one angle per axis.
      // With all three 0 the sphere sits m_fWidth along x from the position.
      pos += qvk::CNVec3(p.m_fWidth * std::cos(p.m_vRot.x), p.m_fHeight * std::sin(p.m_vRot.y),
                         p.m_fWidth * std::sin(p.m_vRot.z));
    }
    // Written into the translation row last, so neither the scale nor the rotation above moves the
    // position.
    m._41 = pos.x, m._42 = pos.y, m._43 = pos.z;
  }
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 320, v, true);
}

}  // namespace

// The wall runs from a ring of radius m_fRadius at y = 0 to one of radius m_fWidth at y =
// m_fHeight; equal radii give a cylinder. These sizes are already in the vertices, so the matrix
// gets no scaling for them.
int32_t EffectDrawCircle3(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, *pObj, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float A = p.m_fRadius, B = p.m_fHeight, C = p.m_fWidth;
  const float du = (prep.U(1) - prep.U(0)) * 0.03125f;
  const auto bottom = [&](float t) {
    return qvk::CNVec3(A * std::cos(EffectDegToRad(t)), 0.0f, A * std::sin(EffectDegToRad(t)));
  };
  const auto top = [&](float t) {
    return qvk::CNVec3(C * std::cos(EffectDegToRad(t)), B, C * std::sin(EffectDegToRad(t)));
  };
  t_EffectVertex v[32 * 6];
  float a = 0.0f;
  // 11.25 is exact in a float, so the running sum does not drift: each b equals the next a, and
  // the last b is 360.
  for (int i = 0; i < 32; ++i, a += 11.25f) {
    const float b = a + 11.25f;
    const float ui = prep.U(0) + static_cast<float>(i) * du;
    // The last right edge takes the corner itself, so rounding in the sum cannot miss the
    // texture's edge.
    const float ui1 = i == 31 ? prep.U(1) : prep.U(0) + static_cast<float>(i + 1) * du;
    SetWallSegment(v + i * 6, p, {bottom(a), top(a), bottom(b), top(b)},
                   {ui, prep.V(3), ui, prep.V(0), ui1, prep.V(2), ui1, prep.V(1)});
  }
  D3DMATRIX m;
  EffectMakeWorldMatrix(&m, *pObj, p, view);
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 64, v, true);
}

int32_t EffectDrawCircle5(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, *pObj, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const t_EffectVertex* v = CachedBands<5>(p, prep);
  D3DMATRIX m;
  EffectMakeWorldMatrix(&m, *pObj, p, view);
  // Sizing the unit dome here, not in its vertices, lets elements of different radius and height
  // share the cached bands. Five bands stop at latitude 0, so the dome's base lies at y = 0.
  qvk::NMatScale(&m, p.m_fRadius, p.m_fHeight, p.m_fRadius);
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 160, v, true);
}

// A half ring from -90 to 90 degrees whose upper edge rises from nothing at both ends to full
// height in the middle.
int32_t EffectDrawCircle6(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  t_EffectDrawPrep prep;
  const CEffectParam_Circle* param = Prepare(view, *pObj, &prep);
  if (!param) return 0;
  const CEffectParam_Circle& p = *param;
  const float A = p.m_fRadius, C = p.m_fWidth;
  const float du = (prep.U(2) - prep.U(0)) * 0.125f;
  const auto bottom = [](float t) {
    return qvk::CNVec3(std::cos(EffectDegToRad(t)), 0.0f, std::sin(EffectDegToRad(t)));
  };
  const auto top = [&](float t) {
    const float c = std::cos(EffectDegToRad(t)), s = std::sin(EffectDegToRad(t));
    // k is the top's radius relative to the bottom's, since the matrix multiplies by A later. With
    // A = 2 and C = 3 the middle (c = 1) has k = 1.5, which scales to 3; at the ends c is about 0,
    // so k is 1 and the top meets the bottom.
    const float k = (A + (C - A) * c) / A;
    return qvk::CNVec3(k * c, c, k * s);
  };
  t_EffectVertex v[8 * 6];
  float a = -90.0f;
  for (int i = 0; i < 8; ++i, a += 22.5f) {
    const float b = a + 22.5f;
    const float ui = prep.U(0) + static_cast<float>(i) * du, ui1 = prep.U(0) + static_cast<float>(i + 1) * du;
    SetWallSegment(v + i * 6, p, {bottom(a), top(a), bottom(b), top(b)},
                   {ui, prep.V(2), ui, prep.V(0), ui1, prep.V(2), ui1, prep.V(0)});
  }
  D3DMATRIX m;
  EffectMakeWorldMatrix(&m, *pObj, p, view);
  qvk::NMatScale(&m, A, p.m_fHeight, A);
  return EffectSubmit(pDevice, view, p, prep, m, D3DPT_TRIANGLELIST, 16, v, true);
}

int32_t EffectDrawCircle15(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawSphere(pDevice, *pView, *pObj, SpherePlacing::Camera);
}

int32_t EffectDrawCircle30(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawSphere(pDevice, *pView, *pObj, SpherePlacing::Rotation);
}

int32_t EffectDrawCircle34(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  return DrawSphere(pDevice, *pView, *pObj, SpherePlacing::Orbit);
}
