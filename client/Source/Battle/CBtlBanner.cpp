/*
 * Runs a timed banner of two images that slide in one after the other, then swell and fade out
 * together. Start resets the state and loads the images, Update moves it on by one frame, and Draw
 * just reads the result. Time is counted in Update calls, so it should be called once a frame.
 */
#include "Battle/CBtlBanner.h"

#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CImageSrcRegistry.h"

#include <DX9_CNDxGraphics.h>

namespace {

// 256 / 25.6 brings an image into place in about ten updates.
constexpr float kSlideStep = 25.6f;
constexpr float kSlideStart = 256.0f;
constexpr float kSecondOffsetY = 32.0f;
constexpr float kSwellScale = 1.5f;

// One image's offset x moves to 0 by a slide step.
void Slide(float& fOffset) {
  if (fOffset <= 0.0f) return;
  fOffset -= kSlideStep;
  if (fOffset < 0.0f) fOffset = 0.0f;
}

CImageSrcRegistry* Images() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pImageSrcRegistry : nullptr;
}

}  // namespace

// Ids 1 to 50 map to images 10 to 59; 0 stands for no second image.
int32_t CBtlBanner::SecondImageFor(uint32_t dwId) {
  return dwId >= 1 && dwId <= 50 ? int32_t(dwId) + 9 : 0;
}

// The old banner is switched off before the id is tested, so id 0 stops a running one and returns
// false.
bool CBtlBanner::Start(uint32_t dwId) {
  m_byActive = 0;
  m_bySecondShown = 0;
  m_fAlpha = m_fScale = 1.0f;
  if (dwId == 0) return false;
  m_dwId = dwId;
  m_nFrame = 0;
  m_byActive = 1;
  m_afFirstOffset[0] = kSlideStart, m_afFirstOffset[1] = 0.0f;
  m_afSecondOffset[0] = kSlideStart, m_afSecondOffset[1] = kSecondOffsetY;
  m_nFirstImage = kPlateImage;
  m_nSecondImage = SecondImageFor(dwId);
  if (CImageSrcRegistry* pImages = Images()) {
    pImages->Load(m_nFirstImage);
    if (m_nSecondImage != 0) pImages->Load(m_nSecondImage);
  }
  return true;
}

void CBtlBanner::Update() {
  if (m_byActive == 0) return;
  if (++m_nFrame > kLength) {
    m_byActive = 0;
    return;
  }
  const int32_t nRemaining = kLength - m_nFrame;
  if (nRemaining <= kFadeLength) {
    // The square makes the fade start slowly: halfway through, f is 0.5 and alpha still 0.75; at
    // the end f is 1 and alpha 0.
    const float f = float(kFadeLength - nRemaining) / float(kFadeLength);
    m_fAlpha = 1.0f - f * f;
  }
  if (nRemaining <= kSwellLength) m_fScale += (kSwellScale - 1.0f) / float(kSwellLength);
  // Equality plays the sound once, one frame before the second image appears.
  if (m_nFrame == kSecondStart)
    if (CGameSoundCl* pSound = GetGameSound()) pSound->PlaySe(kSound);
  Slide(m_afFirstOffset[0]);
  if (m_nFrame > kSecondStart) {
    m_bySecondShown = 1;
    Slide(m_afSecondOffset[0]);
  }
}

int32_t CBtlBanner::Draw(CGWDrawContext* ctx, float x, float y) {
  CImageSrcRegistry* pImages = Images();
  if (m_byActive == 0 || ctx == nullptr || pImages == nullptr) return 0;
  const float s = m_fScale;
  // Moves the images up as they grow: a scale of 1.5 gives -16.
  const float fLift = (s - 1.0f) * -32.0f;
  const uint32_t dwColour = uint32_t(int32_t(m_fAlpha * 255.0f)) << 24 | 0xFFFFFFu;
  const float afScale[2] = {s, s};
  const float afFirst[3] = {x + m_afFirstOffset[0], y + m_afFirstOffset[1] + fLift, 1.0f};
  pImages->DrawEx(ctx->m_pd3dDevice, m_nFirstImage, afFirst, afScale, 0.0f, 0, dwColour, 0, 0);
  if (m_bySecondShown != 0) {
    const float afSecond[3] = {
        x + m_afSecondOffset[0],
        y + m_afSecondOffset[1] + fLift + (m_afSecondOffset[1] - m_afFirstOffset[1]) * (s - 1.0f), 1.0f};
    pImages->DrawEx(ctx->m_pd3dDevice, m_nSecondImage, afSecond, afScale, 0.0f, 0, dwColour, 0, 0);
  }
  return 0;
}
