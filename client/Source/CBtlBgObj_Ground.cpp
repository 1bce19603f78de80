/*
 * Builds a flat strip of textured quads and draws it as one triangle list in world space. Load
 * computes the corners once, Prepare refreshes colours, animation frame and texture coordinates
 * before each draw, and Draw ties the two together. The dirty flag carries a needed coordinate
 * update from Load or a frame change to the next Prepare that has a usable texture size.
 */
#include "CBtlBgObj_Ground.h"

#include "CImageBankHandle.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

#include <cmath>

namespace {

constexpr int32_t kMinQuads = 8;
constexpr DWORD kGroundFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
// The flags below follow the corner order Load pushes, so both must change together.
constexpr int kVerticesPerQuad = 6;
// Which vertices of a quad stand at its right edge.
constexpr bool kRightEdge[kVerticesPerQuad] = {false, false, true, true, false, true};

}  // namespace

bool CBtlBgObj_Ground::Load() {
  Release();
  const int32_t tileWidth = m_iFrameCount == 1 ? m_iSrcRight - m_iSrcLeft : m_iFrameWidth;
  if (!IsBankReady() || m_iSrcRight <= m_iSrcLeft || m_iSrcBottom <= m_iSrcTop || tileWidth <= 0)
    return false;
  const float width = m_fEndX - m_fStartX;
  // Rounds up to whole tiles: with a tile of 256, a width of 2048 gives 8 and 2049 gives 9.
  const double tiles = std::trunc((static_cast<double>(tileWidth) - 1.0 + width) / tileWidth);
  // Written as a negated comparison so that a NaN from bad layout numbers is refused too, before
  // the cast to an integer.
  if (!(tiles <= kMaxQuads)) return false;
  m_iQuadCount = tiles < kMinQuads ? kMinQuads : static_cast<int32_t>(tiles);
  m_Vertices.reserve(static_cast<size_t>(m_iQuadCount) * 6);
  for (int32_t q = 0; q < m_iQuadCount; ++q) {
    const float x0 = m_fStartX + q * width / m_iQuadCount;
    const float x1 = m_fStartX + (q + 1) * width / m_iQuadCount;
    for (const auto& [x, z] : {std::pair{x0, m_fFarZ},
                               {x0, m_fNearZ},
                               {x1, m_fFarZ},
                               {x1, m_fFarZ},
                               {x0, m_fNearZ},
                               {x1, m_fNearZ}}) {
      m_Vertices.push_back({x, 0.0f, z, 0, 0, 0.0f, 0.0f});
    }
  }
  m_bUvDirty = true;
  m_bLoaded = true;
  return true;
}

void CBtlBgObj_Ground::Release() {
  m_Vertices.clear();
  m_iQuadCount = 0;
  CBtlBgObj::Release();
}

void CBtlBgObj_Ground::Prepare(const t_BtlBgRender& render, uint32_t nTexWidth, uint32_t nTexHeight) {
  if (m_iFrameCount != 1) {
    if (m_fFrameDuration > 0.0f) m_fFramePos += 1.0f / m_fFrameDuration;
    if (m_fFramePos >= static_cast<float>(m_iFrameCount)) m_fFramePos = 0.0f;  // never a frame past the last
    const int32_t nFrame = static_cast<int32_t>(m_fFramePos);
    if (nFrame != m_nFrame) m_bUvDirty = true;
    m_nFrame = nFrame;
  }
  for (t_Vertex& vertex : m_Vertices) {
    vertex.dwDiffuse = render.dwTint;
    vertex.dwSpecular = render.dwAdd;
  }
  // With a texture size of 0 the flag stays set, so a later call still fills the coordinates.
  if (!m_bUvDirty || nTexWidth == 0 || nTexHeight == 0) return;
  const float w = static_cast<float>(nTexWidth);
  const float nearV = static_cast<float>(m_iSrcBottom - m_iSrcTop) / static_cast<float>(nTexHeight);
  for (size_t i = 0; i < m_Vertices.size(); ++i) {
    t_Vertex& vertex = m_Vertices[i];
    // The exact float comparison works because Load copied m_fFarZ into the vertices; changing it
    // afterwards needs a new Load.
    vertex.v = vertex.z == m_fFarZ ? 0.0f : nearV;
    if (m_iFrameCount == 1) {
      // World x over texture width, so the picture repeats every texture width along x,
      // independent of where the quads are cut.
      vertex.u = vertex.x / w;
    } else {
      const int32_t nEdge = m_nFrame + (kRightEdge[i % kVerticesPerQuad] ? 1 : 0);
      vertex.u = static_cast<float>(nEdge * m_iFrameWidth) / w;
    }
  }
  m_bUvDirty = false;
}

void CBtlBgObj_Ground::Draw(IDirect3DDevice9* pDevice, const t_BtlBgRender& render) {
  // The call that loads draws nothing, and a refused Load is tried again at the next draw.
  if (!m_bLoaded) {
    Load();
    return;
  }
  qvk::CNDxStdTexture* pTexture = m_pBank->GetTexture(m_iImage, 0, false);
  if (pTexture == nullptr || pTexture->GetD3DTexture() == nullptr || !m_bVisible || m_Vertices.empty()) return;
  Prepare(render, pTexture->GetWidth(), pTexture->GetHeight());
  pDevice->SetTransform(D3DTS_WORLD, &render.View.matWorld);
  pDevice->SetTransform(D3DTS_VIEW, &render.View.matView);
  pDevice->SetTransform(D3DTS_PROJECTION, &render.View.matProj);
  qvk::NDxSetBlendMode(pDevice, 0);
  qvk::NDxSetRenderState(pDevice, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  qvk::NDxSetTexture(pDevice, 0, pTexture->GetD3DTexture());
  qvk::NDxSetFVF(pDevice, kGroundFvf);
  qvk::NDxDrawPrimitiveUP(pDevice, 0, D3DPT_TRIANGLELIST, static_cast<UINT>(m_Vertices.size() / 3),
                          m_Vertices.data(), sizeof(t_Vertex));
}
