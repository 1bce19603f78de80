/*
 * Draws a picture strip as a row of screen sprites standing on the projected horizon. Draw loads
 * on its first call, then asks Place for position, scale, frame and number of copies, and issues
 * one sprite per copy. Place also steps the animation and the scroll, so it must run once per
 * draw.
 */
#include "CBtlBgObj_NormalBG.h"

#include "CImageBankHandle.h"
#include "ViewMatrix.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CNEtc.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kCoverWidth = 1600;
constexpr float kFarthest = 0.9999f;
constexpr float kRowNudge = 0.9999f;

}  // namespace

bool CBtlBgObj_NormalBG::Load() {
  m_bLoaded = IsBankReady();
  return m_bLoaded;
}

CBtlBgObj_NormalBG::t_Placement CBtlBgObj_NormalBG::Place(const t_BtlBgRender& render) {
  const t_BtlViewParam& v = render.View;
  t_Placement out;
  const int32_t nSrcWidth = m_iFrameCount == 1 ? m_iSrcRight - m_iSrcLeft : m_iFrameWidth;
  out.nTileWidth = static_cast<int32_t>(static_cast<float>(nSrcWidth) * m_fScaleX);
  const int32_t nTileHeight = static_cast<int32_t>(static_cast<float>(m_iSrcBottom - m_iSrcTop) * m_fScaleY);
  const int32_t nPixelWidth = static_cast<int32_t>(static_cast<float>(out.nTileWidth) * v.fPixelScale);
  // Returns with 0 copies before the animation and the scroll move on; it also guards the division
  // below.
  if (nPixelWidth <= 0) return out;
  // Enough copies to cover 1600 pixels, rounded up: a strip 512 pixels wide gives 2111 / 512 = 4.
  out.nCopies = m_bNoTiling ? 1 : std::max(1, (nPixelWidth + kCoverWidth - 1) / nPixelWidth);
  out.fZ = m_fDepth >= 1.0f ? kFarthest : m_fDepth;
  if (m_iFrameCount != 1) {
    if (m_fFrameDuration > 0.0f) m_fFramePos += 1.0f / m_fFrameDuration;
    if (m_fFramePos >= static_cast<float>(m_iFrameCount)) m_fFramePos = 0.0f;  // never a frame past the last
    out.nFrame = static_cast<int32_t>(m_fFramePos);
  }
  m_fScrollPos += m_fScrollSpeed;
  // Keeps the fraction of a tile: 1.25 becomes 0.25.
  if (m_fScrollPos > 1.0f) m_fScrollPos -= std::trunc(m_fScrollPos);
  // The horizon: where the plane's point at this strip's depth lands.
  D3DMATRIX wv, m;
  qvk::NMatMultiply(&wv, &v.matWorld, &v.matView);
  qvk::NMatMultiply(&m, &wv, &v.matProj);
  const qvk::CNVec3 p = TransformCoord(m, {0.0f, 0.0f, m_fHorizonDepth * v.fPlaneDepth});
  const float halfH = static_cast<float>(v.nHeight / 2);
  // Lifts the strip by its own height, so its lower edge rather than its top stands at the
  // horizon.
  const float y = -static_cast<float>(nTileHeight);
  out.fX = (0.0f - v.fCentreX * m_fParallax) * v.fPixelScale + static_cast<float>(v.nLeft) + m_fOffsetX +
           static_cast<float>(out.nTileWidth) * m_fScrollPos;
  // The first term turns projected y into pixels from the top: with a height of 600, p.y 0.5 gives
  // -150 + 300 = 150, which the horizon factor then scales.
  out.fY = (-halfH * p.y + halfH) * m_fHorizonDepth + y * v.fPixelScale + static_cast<float>(v.nTop) +
           m_fOffsetY + kRowNudge;
  out.fScaleX = v.fPixelScale * m_fScaleX;
  out.fScaleY = v.fPixelScale * m_fScaleY;
  return out;
}

void CBtlBgObj_NormalBG::Draw(IDirect3DDevice9* pDevice, const t_BtlBgRender& render) {
  if (!m_bLoaded) {
    Load();
    return;
  }
  qvk::CNDxStdTexture* pTexture = m_pBank->GetTexture(m_iImage, 0, false);
  if (pTexture == nullptr || pTexture->GetD3DTexture() == nullptr || !m_bVisible) return;
  const t_Placement place = Place(render);
  if (place.nCopies == 0) return;
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, m_dwAddressU);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, m_dwAddressV);
  D3DMATRIX identity;
  qvk::NMatIdentity(&identity);
  // The placement is already in screen pixels, so no world, view or projection may act on it.
  for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) pDevice->SetTransform(t, &identity);
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  const bool bWhole = m_iFrameCount == 1;
  // Frames lie side by side from x 0 of the image: frame 2 of width 128 takes 256 to 384.
  param.m_SrcRect[0] = bWhole ? m_iSrcLeft : place.nFrame * m_iFrameWidth;
  param.m_SrcRect[1] = m_iSrcTop;
  param.m_SrcRect[2] = bWhole ? m_iSrcRight : (place.nFrame + 1) * m_iFrameWidth;
  param.m_SrcRect[3] = m_iSrcBottom;
  param.m_fScale[0] = place.fScaleX;
  param.m_fScale[1] = place.fScaleY;
  param.m_nBlendMode = static_cast<int32_t>(m_dwBlend);
  for (int c = 0; c < 4; ++c) {
    param.m_Diffuse[c] = render.dwTint;
    param.m_Specular[c] = render.dwAdd;
  }
  for (int32_t i = 0; i < place.nCopies; ++i) {
    param.m_fPos[0] = place.fX + static_cast<float>(i * place.nTileWidth) * render.View.fPixelScale;
    param.m_fPos[1] = place.fY;
    param.m_fPos[2] = place.fZ;
    qvk::CNSprite::Draw(param, pDevice, nullptr);
  }
  // Wrap is put back because later drawing, such as the ground with its repeating coordinates,
  // sets no address mode itself.
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}
