/*
 * Ties a counted image of the engine's image map to one sprite record and draws it in three ways.
 * Load may leave the image without a device texture, so the draw calls fetch it through
 * DeviceTexture, which polls the image, and draw nothing while it is still missing. Draw stores
 * its source rectangle in the shared record, and DrawUnscaled later takes its texture start from
 * there. The references are counted by hand, and the held pointer changes only in Hold.
 */
#include "CGWTexture.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CNRect.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNImageMap.h>

namespace {

constexpr uint32_t kFormatA1R5G5B5 = 0x19;
constexpr uint32_t kFormatA4R4G4B4 = 0x1A;

// Without smooth alpha the one-bit alpha format is enough. With it, a device that supports 32-bit
// textures gets 0, which is D3DFMT_UNKNOWN and names no fixed format; otherwise, or without a
// graphics object, four-bit alpha is asked for.
uint32_t LoadFormat(bool smoothAlpha, const qvk::CNDxGraphics* graphics) {
  if (!smoothAlpha) return kFormatA1R5G5B5;
  return graphics != nullptr && graphics->m_bTexture32Supported ? 0 : kFormatA4R4G4B4;
}

}  // namespace

CGWTexture::CGWTexture() {
  m_Sprite.Init();
}

CGWTexture::~CGWTexture() {
  Hold(nullptr);
}

CGWTexture::CGWTexture(const CGWTexture& other)
    : m_bLoaded(other.m_bLoaded), m_strFile(other.m_strFile), m_Sprite(other.m_Sprite) {
  // The copy shares the image. The held pointer starts null here, so Hold adds one reference and
  // releases nothing.
  Hold(other.m_pImage);
}

CGWTexture& CGWTexture::operator=(const CGWTexture& other) {
  if (this == &other) return *this;
  Hold(other.m_pImage);
  m_bLoaded = other.m_bLoaded;
  m_strFile = other.m_strFile;
  m_Sprite = other.m_Sprite;
  return *this;
}

void CGWTexture::Hold(qvk::CNImage* image) {
  // The new reference is added before the old one is released, so holding the same image again
  // goes from a count of 1 to 2 and back to 1. The other order would touch 0 and could destroy the
  // image.
  if (image != nullptr) ++image->m_nRefCount;
  if (m_pImage != nullptr) m_pImage->Release();
  m_pImage = image;
}

void CGWTexture::Load(const char* file, uint32_t colorKey, bool smoothAlpha) {
  m_strFile = file;
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pImageMap == nullptr) return;
  qvk::t_NDxTexParam param{};
  param.Init(static_cast<D3DFORMAT>(LoadFormat(smoothAlpha, game->m_pGraphics)), colorKey);
  qvk::CNImage* image = game->m_pImageMap->GetImage(file, &param, false, true);
  Hold(image);
  if (image != nullptr) image->Release();  // Hold took its own reference
  // An accepted image may still have no device texture here; the state alone decides whether the
  // load counts.
  if (m_pImage == nullptr || m_pImage->m_dwState != qvk::IMAGE_STATE_OK) return;
  m_bLoaded = true;
  // The sprite record is initialised again, so set the draw mode and the colour after a load, not
  // before it.
  m_Sprite.Init();
}

void CGWTexture::SetDrawMode(uint32_t blend) {
  m_Sprite.m_nBlendMode = static_cast<int32_t>(blend);
}

void CGWTexture::SetColor(uint32_t argb) {
  // One colour needs no corner flag, but all four entries are still filled; DrawUnscaled reads the
  // first.
  m_Sprite.m_dwFlags &= ~qvk::NSPRITE_CORNER_COLORS;
  for (D3DCOLOR& corner : m_Sprite.m_Diffuse) corner = argb;
}

void CGWTexture::GetImage(qvk::CNImage** ppImage) const {
  // The added reference belongs to the caller, who has to release it.
  if (m_pImage != nullptr) ++m_pImage->m_nRefCount;
  *ppImage = m_pImage;
}

bool CGWTexture::IsPending() const {
  if (m_pImage == nullptr) return false;
  // Polls before answering, so a texture that arrives in this very call no longer counts as
  // pending.
  if (m_pImage->m_pTexture == nullptr) m_pImage->UpdateLoad();
  return m_pImage->m_dwState == qvk::IMAGE_STATE_OK && m_pImage->m_pTexture == nullptr;
}

qvk::CNDxStdTexture* CGWTexture::DeviceTexture() const {
  if (!m_bLoaded || m_pImage == nullptr) return nullptr;
  // One poll may not be enough, so the result can still be null and callers have to check it.
  if (m_pImage->m_pTexture == nullptr) m_pImage->UpdateLoad();
  return m_pImage->m_pTexture;
}

void CGWTexture::Draw(CGWDrawContext* ctx, const RECT* dst, const RECT* clip, const RECT* src) {
  qvk::CNDxStdTexture* texture = DeviceTexture();
  if (texture == nullptr || ctx == nullptr || dst == nullptr) return;
  const qvk::CNRect whole(0, 0, LONG(texture->GetWidth()), LONG(texture->GetHeight()));
  const qvk::CNRect source = src != nullptr && !qvk::CNRect(*src).IsRectEmpty() ? qvk::CNRect(*src) : whole;
  m_Sprite.m_pTexture = texture;
  m_Sprite.m_SrcRect[0] = source.left;
  m_Sprite.m_SrcRect[1] = source.top;
  m_Sprite.m_SrcRect[2] = source.right;
  m_Sprite.m_SrcRect[3] = source.bottom;
  // The scale is target size over source size: a 32-wide source in a 64-wide target gives 2.0. An
  // empty side gives 0 instead of a division by zero.
  m_Sprite.m_fScale[0] = source.Width() != 0 ? float(dst->right - dst->left) / float(source.Width()) : 0.0f;
  m_Sprite.m_fScale[1] = source.Height() != 0 ? float(dst->bottom - dst->top) / float(source.Height()) : 0.0f;
  m_Sprite.m_fPos[0] = float(dst->left);
  m_Sprite.m_fPos[1] = float(dst->top);
  m_Sprite.m_fPos[2] = 1.0f;
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  qvk::CNRect clipRect = clip != nullptr ? qvk::CNRect(*clip) : qvk::CNRect();
  if (!clipRect.IsRectEmpty())
    qvk::CNSprite::DrawClipped(m_Sprite, device, &clipRect, nullptr);
  else if (!source.IsRectEmpty())
    qvk::CNSprite::DrawScreen(m_Sprite, device, nullptr);
  // The blend mode is device state, so it is put back to 0 for whatever draws next.
  if (m_Sprite.m_nBlendMode != 0) qvk::NDxSetBlendMode(device, 0);
}

void CGWTexture::DrawCentred(IDirect3DDevice9* device, const RECT* src, float cx, float cy, float sx, float sy,
                             float rotation, D3DCOLOR colour) {
  qvk::CNDxStdTexture* texture = DeviceTexture();
  if (texture == nullptr || device == nullptr) return;
  const qvk::CNRect whole(0, 0, LONG(texture->GetWidth()), LONG(texture->GetHeight()));
  const qvk::CNRect source = src != nullptr && !qvk::CNRect(*src).IsRectEmpty() ? qvk::CNRect(*src) : whole;
  if (source.IsRectEmpty()) return;
  // A copy: the shared record keeps the unturned state the other draws expect.
  qvk::t_NSpriteParam sprite = m_Sprite;
  sprite.m_pTexture = texture;
  sprite.m_SrcRect[0] = source.left;
  sprite.m_SrcRect[1] = source.top;
  sprite.m_SrcRect[2] = source.right;
  sprite.m_SrcRect[3] = source.bottom;
  // The pivot is the middle of the source in whole texels, 16 for a width of 33, and the position
  // below places that point at (cx, cy).
  sprite.m_Pivot[0] = source.Width() / 2;
  sprite.m_Pivot[1] = source.Height() / 2;
  sprite.m_fScale[0] = sx;
  sprite.m_fScale[1] = sy;
  sprite.m_fRotation = rotation;
  sprite.m_fPos[0] = cx;
  sprite.m_fPos[1] = cy;
  sprite.m_fPos[2] = 1.0f;
  for (D3DCOLOR& corner : sprite.m_Diffuse) corner = colour;
  qvk::CNSprite::DrawScreen(sprite, device, nullptr);
  if (sprite.m_nBlendMode != 0) qvk::NDxSetBlendMode(device, 0);
}

void CGWTexture::DrawUnscaled(CGWDrawContext* ctx, const RECT* dst, uint32_t, uint32_t) {
  qvk::CNDxStdTexture* texture = DeviceTexture();
  if (texture == nullptr || ctx == nullptr || dst == nullptr) return;
  const float tw = float(texture->GetWidth()), th = float(texture->GetHeight());
  const uint32_t flags = m_Sprite.m_dwFlags;
  const bool turned = (flags & (qvk::NSPRITE_TURN_CW | qvk::NSPRITE_TURN_CCW)) != 0;
  const LONG w = dst->right - dst->left, h = dst->bottom - dst->top;
  // On a quarter turn the target's width runs along the texture's height. A turned 20 by 100
  // target therefore reads 100 texels across and 20 down.
  const LONG across = turned ? h : w, down = turned ? w : h;
  // The vertical end runs from the source top, as the horizontal one runs from the source left.
  const float lu = float(m_Sprite.m_SrcRect[0]) / tw, tv = float(m_Sprite.m_SrcRect[1]) / th;
  // Only the left and top of the stored source rectangle count; the extent comes from the target.
  // With left 32, 64 texels across and a 256-wide texture, u runs from 0.125 to 0.375.
  const float ru = float(m_Sprite.m_SrcRect[0] + across) / tw, bv = float(m_Sprite.m_SrcRect[1] + down) / th;
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  qvk::NDxSetTexture(device, 0, texture->GetD3DTexture());
  qvk::NDxSetBlendMode(device, m_Sprite.m_nBlendMode);
  qvk::NDxDrawTexRect(device, float(dst->left), float(dst->top), 1.0f, float(w), float(h), lu, tv, ru, bv,
                      m_Sprite.m_Diffuse[0], m_Sprite.m_Specular[0], uint8_t(flags & 0xF));
  if (m_Sprite.m_nBlendMode != 0) qvk::NDxSetBlendMode(device, 0);
}
