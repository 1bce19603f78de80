/*
 * Keeps image records by number and draws them from textures that are requested the first time
 * they are needed. A draw looks up the record, then Prepare finds or requests its texture and
 * writes the record's colours, flags and blend mode into it just before the draw call. Records
 * naming the same file can share one texture, so that state holds only for the draw that follows.
 * Ids are compared as signed numbers.
 */
#include "CGWImageSrcManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

int CGWImageSrcManager::s_nInstances = 0;

// The number is how many sources are alive once this one is counted, so it can be given out again:
// with 1 and 2 alive and 1 destroyed, the next source is 2 as well.
CGWImageSrcManager::CGWImageSrcManager() : m_nInstance(++s_nInstances) {}

CGWImageSrcManager::~CGWImageSrcManager() {
  --s_nInstances;
}

void CGWImageSrcManager::AddImage(uint32_t id, const char* file, const RECT* src, float scale, uint32_t color,
                                  uint32_t colorKey, bool smoothAlpha) {
  CGWImageInfo& info = m_Images[int32_t(id)];
  // std::map does not move its nodes, so this pointer stays good while other records are added.
  m_ById[int32_t(id)] = &info;
  info.m_nID = id;
  // At most 259 characters are copied; the last byte is not written here and stays the zero it was
  // initialised to, which ends the name. strncpy fills the rest with zeros, so nothing of a longer
  // old name remains.
  std::strncpy(info.m_szFile, file != nullptr ? file : "", sizeof info.m_szFile - 1);
  info.m_rcSrc = src != nullptr ? *src : RECT{};
  info.m_fScale = scale;
  info.m_dwColor = color;
  info.m_dwColorKey = colorKey;
  info.m_bSmoothAlpha = smoothAlpha;
  // A texture found under the previous file name must not be drawn for the new one.
  info.m_pTexture = nullptr;
}

CGWImageInfo* CGWImageSrcManager::GetImageInfo(uint32_t id) {
  auto it = m_ById.find(int32_t(id));
  return it != m_ById.end() ? it->second : nullptr;
}

void CGWImageSrcManager::SetImageColor(uint32_t id, uint32_t argb) {
  if (CGWImageInfo* info = GetImageInfo(id)) info->m_dwColor = argb;
}

void CGWImageSrcManager::SetImageColors(uint32_t first, uint32_t last, uint32_t argb) {
  // With the bounds reversed the start could lie past the end iterator, and the loop would run off
  // the map.
  if (int32_t(first) > int32_t(last)) return;
  const auto end = m_Images.upper_bound(int32_t(last));
  for (auto it = m_Images.lower_bound(int32_t(first)); it != end; ++it) it->second.m_dwColor = argb;
}

void CGWImageSrcManager::SetImageColor2(uint32_t id, uint32_t value) {
  if (CGWImageInfo* info = GetImageInfo(id)) info->m_dwColor2 = value;
}

void CGWImageSrcManager::SetImageFlag4(uint32_t id, bool on) {
  if (CGWImageInfo* info = GetImageInfo(id)) info->m_bFlag4 = on;
}

CGWTexture* CGWImageSrcManager::GetTexture(const CGWImageInfo* info) {
  if (info == nullptr) return nullptr;
  // A failed search is not remembered, so each call searches again until the texture exists.
  if (info->m_pTexture == nullptr) info->m_pTexture = m_Textures.Find(info->m_szFile);
  return info->m_pTexture;
}

void CGWImageSrcManager::ClearTextures() {
  // The cached pointers go first; left in place they would outlast the textures cleared on the
  // next line.
  for (auto& [id, info] : m_Images) info.m_pTexture = nullptr;
  m_Textures.Clear();
}

void CGWImageSrcManager::LoadImage(const CGWImageInfo* info) {
  const CGWTexture* texture = GetTexture(info);
  if (info != nullptr && (texture == nullptr || texture->m_pImage == nullptr))
    m_Textures.Load(info->m_szFile, info->m_dwColorKey, info->m_bSmoothAlpha);
}

void CGWImageSrcManager::RequestIfMissing(const CGWImageInfo& info) {
  if (info.m_szFile[0] != '\0' && GetTexture(&info) == nullptr)
    m_Textures.Load(info.m_szFile, info.m_dwColorKey, info.m_bSmoothAlpha);
}

void CGWImageSrcManager::LoadRange(int first, int last) {
  for (auto it = m_Images.lower_bound(first); it != m_Images.end() && it->first < last; ++it)
    RequestIfMissing(it->second);
}

void CGWImageSrcManager::LoadAll() {
  for (const auto& [id, info] : m_Images) RequestIfMissing(info);
}

// The set counts a texture shared by several records once. A texture GetTexture cannot find is not
// counted, so the loads have to be requested before a result of 0 means that they are done.
int CGWImageSrcManager::CountPending() {
  std::set<CGWTexture*> pending;
  for (const auto& [id, info] : m_Images) {
    CGWTexture* texture = info.m_szFile[0] != '\0' ? GetTexture(&info) : nullptr;
    if (texture != nullptr && !pending.count(texture) && texture->IsPending()) pending.insert(texture);
  }
  return int(pending.size());
}

// info must not be null, since a missing texture is requested from its fields.
CGWTexture* CGWImageSrcManager::Prepare(const CGWImageInfo* info) {
  CGWTexture* texture = GetTexture(info);
  if (texture == nullptr) {
    m_Textures.Load(info->m_szFile, info->m_dwColorKey, info->m_bSmoothAlpha);
    return nullptr;
  }
  qvk::t_NSpriteParam& sprite = texture->m_Sprite;
  texture->SetColor(info->m_dwColor);
  for (D3DCOLOR& corner : sprite.m_Specular) corner = info->m_dwColor2;
  const std::pair<bool, uint32_t> flags[] = {{info->m_bFlag1, qvk::NSPRITE_MIRROR_U},
                                             {info->m_bFlag2, qvk::NSPRITE_MIRROR_V},
                                             {info->m_bFlag4, qvk::NSPRITE_TURN_CW},
                                             {info->m_bFlag8, qvk::NSPRITE_TURN_CCW}};
  // Each bit is set or cleared, because the texture may still carry the flags of the last record
  // drawn from it.
  for (const auto& [on, bit] : flags)
    sprite.m_dwFlags = on ? (sprite.m_dwFlags | bit) : (sprite.m_dwFlags & ~bit);
  texture->SetDrawMode(info->m_nBlend);
  return texture;
}

bool CGWImageSrcManager::DrawRecord(CGWDrawContext* ctx, const CGWImageInfo& info, const RECT* dst,
                                    const RECT* clip) {
  CGWTexture* texture = Prepare(&info);
  if (texture == nullptr) return false;
  texture->Draw(ctx, dst, clip, info.m_fScale == 0.0f ? nullptr : &info.m_rcSrc);
  return true;
}

bool CGWImageSrcManager::DrawImage(CGWDrawContext* ctx, uint32_t id, const RECT* dst, const RECT* clip) {
  const CGWImageInfo* info = GetImageInfo(id);
  return info != nullptr && DrawRecord(ctx, *info, dst, clip);
}

// The size comes from the source rectangle even when the scale is 0: a source of 10, 20, 42, 52
// drawn at (100, 50) fills 100, 50 to 132, 82.
bool CGWImageSrcManager::DrawImageAt(CGWDrawContext* ctx, uint32_t id, int x, int y) {
  const CGWImageInfo* info = GetImageInfo(id);
  if (info == nullptr) return false;
  const SIZE size = info->SourceSize();
  const RECT dst{x, y, x + size.cx, y + size.cy};
  return DrawRecord(ctx, *info, &dst, nullptr);
}

bool CGWImageSrcManager::DrawImageCentred(IDirect3DDevice9* device, uint32_t id, float cx, float cy, float sx,
                                          float sy, float rotation, D3DCOLOR colour) {
  const CGWImageInfo* info = GetImageInfo(id);
  if (info == nullptr) return false;
  CGWTexture* texture = Prepare(info);
  if (texture == nullptr) return false;
  texture->DrawCentred(device, info->m_fScale == 0.0f ? nullptr : &info->m_rcSrc, cx, cy, sx, sy, rotation, colour);
  return true;
}

bool CGWImageSrcManager::DrawImageRect(CGWDrawContext* ctx, uint32_t id, const RECT* dst, uint32_t a, uint32_t b) {
  const CGWImageInfo* info = GetImageInfo(id);
  if (info == nullptr) return false;
  CGWTexture* texture = Prepare(info);
  if (texture == nullptr) return false;
  // One-to-one from the record's own source corner, not from whatever the last stretched draw left.
  const RECT src = info->m_fScale == 0.0f ? RECT{0, 0, 0, 0} : info->m_rcSrc;
  const int32_t corner[4] = {src.left, src.top, src.right, src.bottom};
  std::copy(std::begin(corner), std::end(corner), texture->m_Sprite.m_SrcRect);
  texture->DrawUnscaled(ctx, dst, a, b);
  return true;
}
