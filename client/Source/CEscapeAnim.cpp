/*
 * Draws a progress gauge from a fixed table of sprites, each belonging to one of two variants.
 * Load opens the image bank and turns the table into live sprites whose key tracks write straight
 * into their source rectangle, position and rotation. Bind then fetches the textures, and Draw
 * calls it until all are there. After that, Draw picks the variant from the base point's x,
 * evaluates its tracks at a time derived from the progress and submits the sprites in table order.
 */
#include "CEscapeAnim.h"

#include "CGameContextCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CMyCharaDataCl.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Tracks A-D of a sprite.
enum { kTrackSize, kTrackSource, kTrackPlace, kTrackTurn, kTracks };

struct t_KeyList {
  const t_KeyFrame* pKeys;
  int32_t nCount;
};

// Values are source width and height, so the visible part of the bar grows from 0 to 32 pixels
// wide.
constexpr t_KeyFrame kBarFill[] = {{0, 1, 0, 8}, {180, 1, 32, 8}};
// Offsets the growing width in variant 1 so that the right edge stays put: 16 + 0 at the start and
// -16 + 32 at the end are both 16. The bar therefore fills leftwards, while variant 2 has no such
// track and fills rightwards from -16.
constexpr t_KeyFrame kBarSlide[] = {{0, 1, 16, -57}, {180, 1, -16, -57}};
// Source x and y: the y steps through four strips 8 pixels high, and the key at 8 returns to the
// first so the loop closes. kStepsUp runs the same strips in the opposite order.
constexpr t_KeyFrame kStepsDown[] = {{0, 0, 0, 0}, {2, 0, 0, 8}, {4, 0, 0, 16}, {6, 0, 0, 24}, {8, 0, 0, 0}};
constexpr t_KeyFrame kStepsUp[] = {{0, 0, 0, 0}, {2, 0, 0, 24}, {4, 0, 0, 16}, {6, 0, 0, 8}, {8, 0, 0, 0}};
constexpr t_KeyFrame kTurn[] = {{0, 1, 0, 0}, {180, 1, 6.2831855f, 0}};
constexpr t_KeyFrame kRunLeft[] = {{0, 1, 18, -50}, {180, 1, -18, -50}};
constexpr t_KeyFrame kRunRight[] = {{0, 1, -18, -50}, {180, 1, 18, -50}};

template <size_t N>
constexpr t_KeyList Keys(const t_KeyFrame (&keys)[N]) {
  return {keys, static_cast<int32_t>(N)};
}

// Start values of one sprite. x and y are relative to the gauge's base point, nImage indexes
// m_aImage, and nVariant is 1 or 2.
struct t_EscapeSpriteDef {
  int32_t nImage;
  float x, y;
  int32_t pivotX, pivotY;
  float fScaleY;
  float src[4];
  uint32_t dwFlip;
  int32_t nVariant;
  t_KeyList tracks[kTracks];
};

constexpr t_KeyList kNone{nullptr, 0};
constexpr t_EscapeSpriteDef kSpriteDefs[CEscapeAnim::kSprites] = {
    {2, -16, -57, 0, 0, 1.2f, {0, 0, 32, 8}, 0, 1, {kNone, kNone, kNone, kNone}},
    {1, -16, -57, 0, 0, 1.2f, {0, 0, 32, 8}, 0, 1, {Keys(kBarFill), kNone, Keys(kBarSlide), kNone}},
    {0, 0, 0, 20, 64, 1, {0, 0, 40, 64}, 0, 1, {kNone, kNone, kNone, kNone}},
    {7, 0, -50, 12, 0, 1, {0, 0, 24, 8}, 0, 1, {kNone, Keys(kStepsDown), kNone, kNone}},
    {4, 0, -28, 4, 8, 1, {0, 0, 8, 16}, 0, 1, {kNone, kNone, kNone, Keys(kTurn)}},
    {3, 0, -32, 4, 0, 1, {0, 0, 8, 8}, 0, 1, {kNone, kNone, kNone, kNone}},
    {5, 18, -50, 4, 0, 1, {0, 0, 9, 9}, 0, 1, {kNone, kNone, Keys(kRunLeft), kNone}},
    {2, -16, -57, 0, 0, 1.2f, {0, 0, 32, 8}, 1, 2, {kNone, kNone, kNone, kNone}},
    {1, -16, -57, 0, 0, 1.2f, {0, 0, 32, 8}, 1, 2, {Keys(kBarFill), kNone, kNone, kNone}},
    {6, 0, 0, 20, 64, 1, {0, 0, 40, 64}, 0, 2, {kNone, kNone, kNone, kNone}},
    {7, 0, -50, 12, 0, 1, {0, 0, 24, 8}, 0, 2, {kNone, Keys(kStepsUp), kNone, kNone}},
    {4, 0, -28, 4, 8, 1, {0, 0, 8, 16}, 0, 2, {kNone, kNone, kNone, Keys(kTurn)}},
    {3, 0, -32, 4, 0, 1, {0, 0, 8, 8}, 0, 2, {kNone, kNone, kNone, kNone}},
    {5, 18, -50, 4, 0, 1, {0, 0, 9, 9}, 0, 2, {kNone, kNone, Keys(kRunRight), kNone}},
};

// The gauge sits just in front of the far plane.
constexpr float kDepth = 0.999999f;
// Full progress gives time 179, one short of the closing keys at 180, because the tracks are set
// to loop. Progress 0.5 gives 89.5.
constexpr float kLastFrame = 179.0f;
constexpr float kRightHalf = 400.0f;

}  // namespace

CEscapeAnim::~CEscapeAnim() {
  if (m_pBank) m_pBank->Release();
}

bool CEscapeAnim::Load(CImageBankMap* pBankMap) {
  if (m_bLoaded) return true;
  if (!pBankMap) return false;
  // An earlier attempt may have failed halfway, so its image numbers and bank are dropped before
  // starting over.
  std::fill(std::begin(m_aImage), std::end(m_aImage), -1);
  if (m_pBank) m_pBank->Release();
  m_pBank = nullptr;
  pBankMap->Open(&m_pBank, qvk::NMakePathString("resource", "escape.bnd").c_str(), false, false, true, true);
  if (!m_pBank) return false;
  for (int32_t i = 0; i < kImages; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "escape_%02d.tga", static_cast<int>(i));
    m_aImage[i] = m_pBank->FindImage(name);
    // m_bLoaded is still false here, so a later Load begins again; until then the bank stays held
    // and the destructor releases it.
    if (m_aImage[i] < 0) return false;
  }
  // Sized once before any track is set up: the tracks point into these elements, so the vector
  // must not reallocate or be copied afterwards.
  m_Sprites.resize(kSprites);
  for (int32_t i = 0; i < kSprites; ++i) {
    const t_EscapeSpriteDef& def = kSpriteDefs[i];
    t_Sprite& s = m_Sprites[i];
    s = {{def.x, def.y, 0},
         {def.pivotX, def.pivotY},
         {1.0f, def.fScaleY},
         {def.src[0], def.src[1], def.src[2], def.src[3]},
         0.0f,
         def.nImage,
         nullptr,
         def.dwFlip,
         def.nVariant,
         0.0f,
         {}};
    // Targets are set after the assignment above, which replaces the whole sprite, tracks
    // included.
    s.tracks[kTrackSize].SetTargets(&s.src[2], &s.src[3]);
    s.tracks[kTrackSource].SetTargets(&s.src[0], &s.src[1]);
    s.tracks[kTrackPlace].SetTargets(&s.pos[0], &s.pos[1]);
    s.tracks[kTrackTurn].SetTargets(&s.fRotation, nullptr);
    for (int t = 0; t < kTracks; ++t)
      if (def.tracks[t].pKeys) s.tracks[t].SetKeys(def.tracks[t].pKeys, def.tracks[t].nCount, KEYTRACK_LOOP);
  }
  m_bLoaded = true;
  return true;
}

void CEscapeAnim::Bind() {
  if (!m_pBank) return;
  for (t_Sprite& s : m_Sprites) {
    const int32_t image = s.nImage >= 0 && s.nImage < kImages ? m_aImage[s.nImage] : -1;
    s.pTexture = image >= 0 ? m_pBank->GetTexture(image, 0, false) : nullptr;
    // Leaves m_bBound false, so the next Draw calls Bind again and goes through all sprites from
    // the start.
    if (image >= 0 && !s.pTexture) return;
  }
  m_bBound = true;
}

void CEscapeAnim::Draw(IDirect3DDevice9* pDevice, float fProgress, const float pos[2]) {
  if (!m_bLoaded) return;
  if (!m_bBound) {
    Bind();
    return;
  }
  const CGameContextCl* context = GetGameContext();
  const CMyCharaDataCl* own = context ? context->m_pMyCharaData : nullptr;
  const float baseX = pos[0] + (own ? own->m_nViewX : 0), baseY = pos[1] + (own ? own->m_nViewY : 0);
  // The choice uses the shifted x, not the caller's: pos[0] of 390 with a view offset of 20 gives
  // 410 and so variant 2.
  const int32_t variant = baseX < kRightHalf ? 1 : 2;
  for (t_Sprite& s : m_Sprites) {
    if (s.nVariant != variant) continue;
    s.fTime = fProgress * kLastFrame;
    if (!s.pTexture) continue;
    for (CKeyTrack& track : s.tracks) track.Evaluate(s.fTime);
    qvk::t_NSpriteParam param;
    param.Init();
    param.m_pTexture = s.pTexture;
    param.m_SrcRect[0] = static_cast<int32_t>(std::trunc(s.src[0]));
    param.m_SrcRect[1] = static_cast<int32_t>(std::trunc(s.src[1]));
    // The sprite keeps width and height, but the draw call takes right and bottom edges. A strip
    // at y 8 with height 8 becomes top 8, bottom 16.
    param.m_SrcRect[2] = static_cast<int32_t>(std::trunc(s.src[0] + s.src[2]));
    param.m_SrcRect[3] = static_cast<int32_t>(std::trunc(s.src[1] + s.src[3]));
    param.m_Pivot[0] = s.pivot[0];
    param.m_Pivot[1] = s.pivot[1];
    param.m_fScale[0] = s.scale[0];
    param.m_fScale[1] = s.scale[1];
    param.m_fRotation = s.fRotation;
    param.m_dwFlags = s.dwFlip;
    param.m_fPos[0] = baseX + s.pos[0];
    param.m_fPos[1] = baseY + s.pos[1];
    param.m_fPos[2] = kDepth + s.pos[2];
    qvk::CNSprite::Draw(param, pDevice, nullptr);
  }
}
