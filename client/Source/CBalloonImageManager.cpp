/*
 * Holds the balloon image and the sign animation and draws a balloon as a set of stretched
 * sprites. Init takes the image, the sign's bank and its animation in that order and sets
 * m_bLoaded last; Update, ReadyToDraw and DrawPageSign test that flag, so a partial load draws
 * nothing through them. Both frame methods ask ReadyToDraw first, then pass destination rectangles
 * to Draw, which looks up the source rectangle and hands it to DrawPart. Release undoes Init, also
 * one that stopped halfway.
 */
#include "CBalloonImageManager.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <DX9_CNSprite.h>
#include <Gam_CNFileSys.h>
#include <ZivA_CNImage.h>
#include <ZivA_CNImageMap.h>

#include <algorithm>

namespace {

constexpr int32_t kCorner = 16;

// The sprite flags that turn the tail (drawn pointing down) toward a side.
constexpr uint32_t kTailUp = 3;
constexpr uint32_t kTailRight = 8;
constexpr uint32_t kTailRightAlt = 9;
constexpr uint32_t kTailLeft = 5;

}  // namespace

// The rectangles stand in EPart order, since Draw indexes them by the part. Corners, edges and
// centre are 16 x 16 pieces, the tail a 32 x 32 one.
CBalloonImageManager::CBalloonImageManager()
    : m_aParts{{8, 8, 24, 24},   {8, 40, 24, 56},   {8, 72, 24, 88},   {40, 8, 56, 24},    {120, 8, 136, 24},
               {40, 40, 56, 56}, {120, 40, 136, 56}, {40, 72, 56, 88}, {120, 72, 136, 88}, {72, 72, 104, 104}} {}

CBalloonImageManager::~CBalloonImageManager() { Release(); }

// An early return keeps what was already taken in the members and leaves m_bLoaded unset; Release
// gives it back.
void CBalloonImageManager::Init() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pImageMap == nullptr ||
      g_pGameInterface->m_pFileSys == nullptr)
    return;
  qvk::CNFileSys* pFileSys = g_pGameInterface->m_pFileSys;
  qvk::t_NDxTexParam param;
  param.Init(D3DFMT_A1R5G5B5, 0);
  m_pFrame =
      g_pGameInterface->m_pImageMap->GetImage(pFileSys->GetFullPathString(kFrameImage).c_str(), &param, false, true);
  if (m_pFrame == nullptr || m_pFrame->m_dwState != qvk::IMAGE_STATE_OK) return;
  if (CImageBankMap* pBankMap = g_pGameInterface->m_pImageBankMap)
    pBankMap->Open(&m_pSignBank, pFileSys->GetFullPathString(kSignBank).c_str(), false, false, true, true);
  if (m_pSignBank == nullptr) return;
  // The map stays local until its Init succeeds, so a failed one is destroyed on return and
  // m_pAnimMap is not touched.
  auto pAnimMap = std::make_unique<CSprAnimMap>();
  if (!pAnimMap->Init(pFileSys, g_pGameInterface->m_pPkdFileMap, false, nullptr)) return;
  m_pAnimMap = std::move(pAnimMap);
  m_pAnimMap->Get(&m_pSignData, pFileSys->GetFullPathString(kSignAnim).c_str(), nullptr, true);
  if (m_pSignData == nullptr) return;
  m_Sign.SetAnim(m_pSignData, m_pSignBank, nullptr);
  m_Sign.SetTime(0);
  m_Sign.SetLoop(-1);
  m_bLoaded = true;
}

// Resets the sign first, as Init handed it the data and the bank released below, and clears the
// map after the data that came from it. The pointers are nulled, so the destructor can run this
// again after an explicit Release.
void CBalloonImageManager::Release() {
  m_Sign.Reset();
  if (m_pSignData != nullptr) m_pSignData->Release();
  m_pSignData = nullptr;
  if (m_pSignBank != nullptr) m_pSignBank->Release();
  m_pSignBank = nullptr;
  if (m_pAnimMap != nullptr) m_pAnimMap->Clear();
  m_pAnimMap.reset();
  if (m_pFrame != nullptr) m_pFrame->Release();
  m_pFrame = nullptr;
  m_bLoaded = false;
}

int CBalloonImageManager::Update() {
  if (!m_bLoaded) return 0;
  m_Sign.Update(1);
  return m_Sign.CheckLoaded();
}

// The call that polls the load still answers false, so the frame shows at the earliest on the next
// draw.
bool CBalloonImageManager::ReadyToDraw() {
  if (!m_bLoaded || m_pFrame == nullptr) return false;
  if (m_pFrame->m_pTexture != nullptr && m_pFrame->m_pTexture->IsLoaded()) return true;
  m_pFrame->UpdateLoad();
  return false;
}

// Counts on m_pFrame being there, which ReadyToDraw checks for the frame methods, and on a source
// of nonzero width and height, by which it divides.
void CBalloonImageManager::DrawPart(IDirect3DDevice9* pDevice, const RECT& dest, const RECT& src,
                                    uint32_t dwFlags) {
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = m_pFrame->m_pTexture;
  param.m_SrcRect[0] = src.left;
  param.m_SrcRect[1] = src.top;
  param.m_SrcRect[2] = src.right;
  param.m_SrcRect[3] = src.bottom;
  // A 16 x 16 centre piece stretched over 168 x 68 gets the scales 10.5 and 4.25.
  param.m_fScale[0] = static_cast<float>(dest.right - dest.left) / static_cast<float>(src.right - src.left);
  param.m_fScale[1] = static_cast<float>(dest.bottom - dest.top) / static_cast<float>(src.bottom - src.top);
  param.m_fPos[0] = static_cast<float>(dest.left);
  param.m_fPos[1] = static_cast<float>(dest.top);
  param.m_fPos[2] = 1.0f;
  param.m_dwFlags = dwFlags;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}

void CBalloonImageManager::Draw(IDirect3DDevice9* pDevice, EPart part, const RECT& dest, uint32_t dwFlags) {
  DrawPart(pDevice, dest, m_aParts[part], dwFlags);
}

void CBalloonImageManager::DrawCornersAndCentre(IDirect3DDevice9* pDevice, const RECT& r) {
  Draw(pDevice, kTopLeft, {r.left, r.top, r.left + kCorner, r.top + kCorner});
  Draw(pDevice, kBottomLeft, {r.left, r.bottom - kCorner, r.left + kCorner, r.bottom});
  Draw(pDevice, kTopRight, {r.right - kCorner, r.top, r.right, r.top + kCorner});
  Draw(pDevice, kBottomRight, {r.right - kCorner, r.bottom - kCorner, r.right, r.bottom});
  Draw(pDevice, kCentre, {r.left + kCorner, r.top + kCorner, r.right - kCorner, r.bottom - kCorner});
}

void CBalloonImageManager::DrawFrame(IDirect3DDevice9* pDevice, int32_t l, int32_t t, int32_t r, int32_t b,
                                     int32_t nTail) {
  if (!ReadyToDraw()) return;
  const int32_t iw = r - l - 2 * kCorner;
  Draw(pDevice, kTopLeft, {l, t, l + kCorner, t + kCorner});
  Draw(pDevice, kLeft, {l, t + kCorner, l + kCorner, b - kCorner});
  Draw(pDevice, kBottomLeft, {l, b - kCorner, l + kCorner, b});
  Draw(pDevice, kTop, {l + kCorner, t, r - kCorner, t + kCorner});
  Draw(pDevice, kTopRight, {r - kCorner, t, r, t + kCorner});
  Draw(pDevice, kRight, {r - kCorner, t + kCorner, r, b - kCorner});
  Draw(pDevice, kBottomRight, {r - kCorner, b - kCorner, r, b});
  Draw(pDevice, kCentre, {l + kCorner, t + kCorner, r - kCorner, b - kCorner});
  // p counts from the inner edge of the left corner. For l = 0 and r = 200, iw is 168: a tail of
  // -1 or above 152 goes to 168 / 2 - 8 = 76, which puts it at x 92 to 108, the middle of the
  // frame.
  const int32_t p = nTail == -1 || nTail > iw - 16 ? iw / 2 - 8 : nTail;
  // Reached by an offset of 0 or a negative one other than -1, and by a frame too narrow for a
  // centred tail: with iw = 16 the centred p is already 0.
  if (p <= 0) {
    Draw(pDevice, kBottom, {l + kCorner, b - kCorner, r - kCorner, b});
    return;
  }
  // The tail takes the place of 16 pixels of the bottom edge and reaches 16 below the frame, so
  // the edge is drawn in two pieces around it.
  Draw(pDevice, kTail, {l + 16 + p, b - 16, l + 32 + p, b + 16});
  Draw(pDevice, kBottom, {l + kCorner, b - kCorner, l + 16 + p, b});
  Draw(pDevice, kBottom, {l + 32 + p, b - kCorner, r - kCorner, b});
}

void CBalloonImageManager::DrawFrameEx(IDirect3DDevice9* pDevice, const RECT& rc, int32_t nOffset, int32_t nSide) {
  if (!ReadyToDraw()) return;
  const LONG L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  const RECT left{L, T + kCorner, L + kCorner, B - kCorner}, top{L + kCorner, T, R - kCorner, T + kCorner},
      right{R - kCorner, T + kCorner, R, B - kCorner}, bottom{L + kCorner, B - kCorner, R - kCorner, B};
  DrawCornersAndCentre(pDevice, rc);
  if (nOffset < 1) {
    Draw(pDevice, kLeft, left);
    Draw(pDevice, kTop, top);
    Draw(pDevice, kRight, right);
    Draw(pDevice, kBottom, bottom);
    return;
  }
  const bool bVertical = nSide == 1 || nSide == 4 || nSide == 3;
  const int32_t nLimit = bVertical ? B - T - 2 * kCorner : R - L - 2 * kCorner;
  // Unlike in DrawFrame, the offset counts from the outer edge of the frame, so 16 is where the
  // first corner ends. For a width of 200 the limit is 168: an offset of 5 becomes 16, and one of
  // 500 becomes 168, whose tail ends at 184 where the far corner begins.
  const LONG o = std::min(std::max(nOffset, 16), nLimit);
  if (nSide == 0) {
    Draw(pDevice, kLeft, left);
    Draw(pDevice, kRight, right);
    Draw(pDevice, kBottom, bottom);
    Draw(pDevice, kTop, {L + kCorner, T, L + o, T + kCorner});
    Draw(pDevice, kTop, {L + o + kCorner, T, R - kCorner, T + kCorner});
    Draw(pDevice, kTail, {L + o, T - kCorner, L + o + kCorner, T + kCorner}, kTailUp);
  } else if (nSide == 1 || nSide == 4) {
    Draw(pDevice, kLeft, left);
    Draw(pDevice, kTop, top);
    Draw(pDevice, kBottom, bottom);
    Draw(pDevice, kRight, {R - kCorner, T + kCorner, R, T + o});
    Draw(pDevice, kRight, {R - kCorner, T + o + kCorner, R, B - kCorner});
    // Sides 1 and 4 place the tail alike and differ in the sprite flag alone.
    Draw(pDevice, kTail, {R - kCorner, T + o, R + kCorner, T + o + kCorner}, nSide == 1 ? kTailRight : kTailRightAlt);
  } else if (nSide == 3) {
    Draw(pDevice, kTop, top);
    Draw(pDevice, kRight, right);
    Draw(pDevice, kBottom, bottom);
    Draw(pDevice, kLeft, {L, T + kCorner, L + kCorner, T + o});
    Draw(pDevice, kLeft, {L, T + o + kCorner, L + kCorner, B - kCorner});
    Draw(pDevice, kTail, {L - kCorner, T + o, L + kCorner, T + o + kCorner}, kTailLeft);
  } else {
    Draw(pDevice, kLeft, left);
    Draw(pDevice, kTop, top);
    Draw(pDevice, kRight, right);
    Draw(pDevice, kBottom, {L + kCorner, B - kCorner, L + o, B});
    Draw(pDevice, kBottom, {L + o + kCorner, B - kCorner, R - kCorner, B});
    Draw(pDevice, kTail, {L + o, B - kCorner, L + o + kCorner, B + kCorner});
  }
}

// Depends on the sign's own load state and not on the frame's texture, so it does not go through
// ReadyToDraw.
void CBalloonImageManager::DrawPageSign(IDirect3DDevice9* pDevice, const RECT& rect) {
  if (!m_bLoaded || m_Sign.CheckLoaded() != 1) return;
  const float pos[3] = {static_cast<float>(rect.right - 11), static_cast<float>(rect.bottom - 10), 1.0f};
  const float scale[2] = {1.0f, 1.0f};
  m_Sign.Draw(pDevice, pos, scale, 0xFFFFFFFF, 0, 0);
}
