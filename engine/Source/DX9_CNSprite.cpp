/*
 * Draws a textured rectangle from a sprite record, either in screen space with pre-transformed
 * vertices or in world space. A quad is built around the pivot, moved by the caller's matrix or
 * one made from the record, converted to the vertex layout and sent as a two-triangle strip. Draw
 * picks the clipped path when the record has a clip rectangle; that path narrows the viewport
 * around a screen draw and restores it afterwards. A record without a texture draws nothing and
 * counts as success.
 */
#include "DX9_CNSprite.h"

#include "DX9_CNDxTexture.h"
#include "DX9_CNDxViewportStateBlock.h"
#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"
#include "Sys_CNEtc.h"
#include "Sys_CNRect.h"
#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {
namespace {

// The flags must describe WorldVertex field for field: 12 bytes of position, two 4-byte colours
// and 8 bytes of texture coordinates make the 28 checked below.
constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

struct WorldVertex {
  float x, y, z;
  D3DCOLOR diffuse, specular;
  float u, v;
};
static_assert(sizeof(WorldVertex) == 28);

// A corner before the draw: position after the matrix, colours, texture coordinates.
struct Corner {
  float x, y, z, w;
  D3DCOLOR diffuse, specular;
  float u, v;
};
using Quad = Corner[4];  // left-bottom, left-top, right-bottom, right-top

// LocalQuad and DrawQuad use the texture pointer unchecked, so this test has to come before them.
bool HasTexture(const t_NSpriteParam& p) {
  return p.m_pTexture != nullptr && p.m_pTexture->GetD3DTexture() != nullptr;
}

// Local corner positions, colours and texture coordinates (steps 2-4 and 7).
void LocalQuad(const t_NSpriteParam& p, float slope, bool yUp, Quad& q) {
  const bool all = (p.m_dwFlags & NSPRITE_CORNER_COLORS) != 0;
  const float W = float(p.m_pTexture->GetWidth()), H = float(p.m_pTexture->GetHeight());
  // Source pixels become fractions of the texture: columns 64 to 128 of a 256 wide texture give
  // 0.25 to 0.5. Mirroring swaps these ends and leaves the corner positions alone.
  float uL = float(p.m_SrcRect[0]) / W, uR = float(p.m_SrcRect[2]) / W;
  float vT = float(p.m_SrcRect[1]) / H, vB = float(p.m_SrcRect[3]) / H;
  if (p.m_dwFlags & NSPRITE_MIRROR_U) std::swap(uL, uR);
  if (p.m_dwFlags & NSPRITE_MIRROR_V) std::swap(vT, vB);
  const float w = float(p.m_SrcRect[2] - p.m_SrcRect[0]), h = float(p.m_SrcRect[3] - p.m_SrcRect[1]);
  const float px = float(p.m_Pivot[0]), py = float(p.m_Pivot[1]);
  // The pivot becomes the local origin. A 32 by 16 source with pivot (8, 4) spans x from -8 to 24
  // and y from -4 to 12; with y up, the top is 4 and the bottom -12.
  const float left = -px, right = w - px;
  const float top = yUp ? py : -py, bottom = yUp ? -(h - py) : h - py;
  float uv[4][2] = {{uL, vB}, {uL, vT}, {uR, vB}, {uR, vT}};
  // Turns the picture inside an unchanged rectangle by handing each corner its neighbour's
  // coordinates: clockwise, the left-bottom corner shows the source's right-bottom. Width and
  // height are not exchanged, so a source that isn't square is stretched. If both flags are set,
  // clockwise wins.
  if (p.m_dwFlags & NSPRITE_TURN_CW) {
    const float turned[4][2] = {{uR, vB}, {uL, vB}, {uR, vT}, {uL, vT}};
    std::copy(&turned[0][0], &turned[0][0] + 8, &uv[0][0]);
  } else if (p.m_dwFlags & NSPRITE_TURN_CCW) {
    const float turned[4][2] = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
    std::copy(&turned[0][0], &turned[0][0] + 8, &uv[0][0]);
  }
  const float xs[4] = {left, left, right, right}, ys[4] = {bottom, top, bottom, top};
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    q[i] = {xs[i],    ys[i],   ys[i] * slope, 1.0f, p.m_Diffuse[all ? i : 0], p.m_Specular[all ? i : 0],
            uv[i][0], uv[i][1]};
  }
}

// The record's own matrix: scale, then rotation first, then the position.
void RecordMatrix(const t_NSpriteParam& p, D3DMATRIX& m) {
  if (p.m_fScale[0] == 1.0f && p.m_fScale[1] == 1.0f) {
    NMatIdentity(&m);
  } else {
    NMatScaling(&m, p.m_fScale[0], p.m_fScale[1], 1.0f);
  }
  if (p.m_fRotation != 0.0f) {
    D3DMATRIX rotation;
    NMatRotationZ(&rotation, p.m_fRotation);
    NMatMultiply(&m, &rotation, &m);
  }
  // Written straight into the translation row after scale and rotation, so the position itself is
  // neither scaled nor turned.
  m._41 = p.m_fPos[0];
  m._42 = p.m_fPos[1];
  m._43 = p.m_fPos[2];
}

// Only a move: the sum is what the full product gives for it, at a fraction of the cost.
bool IsTranslation(const D3DMATRIX& m) {
  return m._11 == 1 && m._12 == 0 && m._13 == 0 && m._14 == 0 && m._21 == 0 && m._22 == 1 && m._23 == 0 &&
         m._24 == 0 && m._31 == 0 && m._32 == 0 && m._33 == 1 && m._34 == 0 && m._44 == 1;
}

void Transform(Quad& q, const D3DMATRIX& m) {
  if (IsTranslation(m)) {
    for (Corner& c : q) {
      c.x += m._41;
      c.y += m._42;
      c.z += m._43;
    }
    return;
  }
  for (Corner& c : q) {
    const float x = c.x, y = c.y, z = c.z;
    const float tx = x * m._11 + y * m._21 + z * m._31 + m._41;
    const float ty = x * m._12 + y * m._22 + z * m._32 + m._42;
    const float tz = x * m._13 + y * m._23 + z * m._33 + m._43;
    const float tw = x * m._14 + y * m._24 + z * m._34 + m._44;
    // An affine matrix gives w 1, and a division by 1 changes no bit: skip three.
    if (tw == 1.0f) {
      c.x = tx;
      c.y = ty;
      c.z = tz;
      continue;
    }
    c.x = tx / tw;
    c.y = ty / tw;
    c.z = tz / tw;
  }
}

// The corners placed by the caller's matrix or the record's (steps 4-6).
void PlacedQuad(const t_NSpriteParam& p, const D3DMATRIX* pMatrix, bool world, Quad& q) {
  D3DMATRIX own;
  if (pMatrix == nullptr) {
    RecordMatrix(p, own);
    pMatrix = &own;
  }
  float slope = p.m_fDepthSlope;
  if (slope != 0.0f) {
    CNVec3 scale;
    NMatGetScale(pMatrix, &scale);
    // Keeps depth in step with the placed height. With a y scale of 2 and a slope of 0.01, a local
    // y of 10 lands at 20 and gets z 10 * 0.02 = 0.2, still 0.01 per placed unit.
    slope *= scale.y;
  }
  // Screen drawing passes world as false, so NSPRITE_Y_UP has no effect there.
  LocalQuad(p, slope, world && (p.m_dwFlags & NSPRITE_Y_UP), q);
  Transform(q, *pMatrix);
}

// States and the draw of step 8.
HRESULT DrawQuad(const t_NSpriteParam& p, IDirect3DDevice9* pDevice, DWORD fvf, const void* pVertices,
                 UINT stride) {
  // Each step runs only if the one before succeeded, so a failed state stops the draw and its
  // error is returned. Other success codes are folded into 0.
  HRESULT hr = NDxSetBlendMode(pDevice, p.m_nBlendMode);
  if (SUCCEEDED(hr)) hr = NDxSetRenderState(pDevice, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  if (SUCCEEDED(hr)) hr = NDxSetRenderState(pDevice, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  if (SUCCEEDED(hr)) hr = NDxSetTexture(pDevice, 0, p.m_pTexture->GetD3DTexture());
  if (SUCCEEDED(hr)) hr = NDxSetFVF(pDevice, fvf);
  // The corner order left-bottom, left-top, right-bottom, right-top is what lets a strip of two
  // triangles cover the rectangle.
  if (SUCCEEDED(hr)) hr = NDxDrawPrimitiveUP(pDevice, 0, D3DPT_TRIANGLESTRIP, 2, pVertices, stride);
  return SUCCEEDED(hr) ? 0 : hr;
}

HRESULT DrawWorldQuad(const t_NSpriteParam& p, IDirect3DDevice9* pDevice, const Quad& q) {
  WorldVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {q[i].x, q[i].y, q[i].z, q[i].diffuse, q[i].specular, q[i].u, q[i].v};
  return DrawQuad(p, pDevice, kWorldFvf, v, sizeof(WorldVertex));
}

}  // namespace

// The whole record is reset first, so the scale of 1 and the opaque white diffuse colours must be
// set after it.
int t_NSpriteParam::Init() {
  *this = t_NSpriteParam{};
  m_fScale[0] = m_fScale[1] = 1.0f;
  std::fill(std::begin(m_Diffuse), std::end(m_Diffuse), 0xFFFFFFFFu);
  return 0;
}

HRESULT CNSprite::Draw(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatrix) {
  return param.m_pClipRect != nullptr ? DrawClipped(param, pDevice, param.m_pClipRect, pMatrix)
                                      : DrawScreen(param, pDevice, pMatrix);
}

HRESULT CNSprite::DrawScreen(const t_NSpriteParam& param, IDirect3DDevice9* pDevice,
                             const D3DMATRIX* pMatrix) {
  if (!HasTexture(param)) return 0;
  Quad q;
  PlacedQuad(param, pMatrix, false, q);
  t_NDxTLVertex v[4];
  bool anyOn = false;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const float z = q[i].z;
    // One corner with a depth above 0 and up to 1 is enough to draw; otherwise the sprite is
    // dropped. A sprite lying flat at z 0 is therefore not drawn.
    anyOn |= z > 0.0f && z <= 1.0f;
    // Direct3D 9 puts pixel centres on whole coordinates, so the shift by half a pixel lines
    // texels up with pixels. The fourth value is 1 / z, for instance 2 at z 0.5, with 1 used at z
    // 0 to avoid the division.
    v[i] = {q[i].x - 0.5f, q[i].y - 0.5f, z,      z == 0.0f ? 1.0f : 1.0f / z,
            q[i].diffuse,  q[i].specular, q[i].u, q[i].v};
  }
  if (!anyOn) return 0;
  return DrawQuad(param, pDevice, NDX_FVF_TLVERTEX, v, sizeof(t_NDxTLVertex));
}

HRESULT CNSprite::DrawClipped(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const CNRect* pClipRect,
                              const D3DMATRIX* pMatrix) {
  NASSERT(pClipRect != 0);
  if (pClipRect == nullptr || pDevice == nullptr) return 0;
  CNDxViewportStateBlock saved;
  saved.Save(pDevice);
  D3DVIEWPORT9 viewport{};
  pDevice->GetViewport(&viewport);
  CNRect clip;
  clip.SetRect(pClipRect->left, pClipRect->top, pClipRect->right, pClipRect->bottom);
  if (param.m_dwFlags & NSPRITE_CLIP_VIEWPORT) {
    CNRect port;
    port.SetRect(LONG(viewport.X), LONG(viewport.Y), LONG(viewport.X + viewport.Width),
                 LONG(viewport.Y + viewport.Height));
    // With the flag set, the clip may not reach outside the current viewport: x from 0 to 100
    // against a viewport from 50 to 200 leaves 50 to 100. No overlap means nothing to draw, but
    // the viewport is still restored.
    if (!clip.IntersectRect(pClipRect, &port)) {
      saved.Restore(pDevice);
      return 0;
    }
  }
  bool nonEmpty = false;
  HRESULT hr = NDxSetViewport(pDevice, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                              viewport.MinZ, viewport.MaxZ, &nonEmpty);
  if (SUCCEEDED(hr) && nonEmpty) hr = DrawScreen(param, pDevice, pMatrix);
  saved.Restore(pDevice);
  return hr;
}

HRESULT CNSprite::DrawWorld(const t_NSpriteParam& param, IDirect3DDevice9* pDevice,
                            const D3DMATRIX* pMatrix) {
  if (!HasTexture(param)) return 0;
  Quad q;
  PlacedQuad(param, pMatrix, true, q);
  return DrawWorldQuad(param, pDevice, q);
}

HRESULT CNSprite::DrawWorldEx(const t_NSpriteParam& param, IDirect3DDevice9* pDevice, const D3DMATRIX* pMatA,
                              const D3DMATRIX* pMatLocal, const D3DMATRIX* pMatB) {
  if (!HasTexture(param)) return 0;
  Quad q;
  // The record's position, scale, rotation and depth slope are not used here; placement comes from
  // the three matrices alone.
  LocalQuad(param, 0.0f, (param.m_dwFlags & NSPRITE_Y_UP) != 0, q);
  D3DMATRIX product;
  NMatMultiply(&product, pMatB, pMatA);
  // Two separate passes: the corners go through pMatLocal, including its division by w, before the
  // combined matrix sees them.
  Transform(q, *pMatLocal);
  Transform(q, product);
  return DrawWorldQuad(param, pDevice, q);
}

}  // namespace qvk
