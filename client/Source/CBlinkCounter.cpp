/*
 * Keeps a shared reference to the marker's bank and draws one piece of its image at a bouncing
 * height. Init sets the bank, the image index and the source rectangle; Step alone moves the
 * bounce, and Draw only reads it.
 */
#include "CBlinkCounter.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kMarkerRect[4] = {12, 112, 36, 142};
constexpr int32_t kFramesPerStep = 5;  // the bounce moves when the count passes it
constexpr int32_t kTopBounce = 5;
constexpr float kLeft = 12.0f, kUp = 30.0f;

}  // namespace

CBlinkCounter::~CBlinkCounter() {
  if (m_pBank != nullptr) m_pBank->Release();
}

bool CBlinkCounter::Init(CImageBankMap* pBankMap, const char* pszBank, int32_t nImage) {
  if (pBankMap == nullptr) return false;
  CImageBankHandle* pOpened = nullptr;
  pBankMap->Open(&pOpened, pszBank, false, false, false, true);
  // The member takes a reference of its own and the one from Open is dropped below, so opening the
  // bank already held leaves the count unchanged.
  if (pOpened != m_pBank) {
    if (m_pBank != nullptr) m_pBank->Release();
    m_pBank = pOpened;
    if (m_pBank != nullptr) m_pBank->AddRef();
  }
  if (pOpened != nullptr) pOpened->Release();
  m_nImage = m_pBank != nullptr ? nImage : -1;
  std::copy(std::begin(kMarkerRect), std::end(kMarkerRect), m_SrcRect);
  return true;
}

void CBlinkCounter::Step() {
  if (++m_nFrame > kFramesPerStep) {
    m_nBounce += m_nDirection;
    m_nFrame = 0;
  }
  // The move past an end is clamped and turns the direction, so the bounce rests at 0 and at 5 for
  // two moves, 12 frames.
  if (m_nBounce < 0) {
    m_nDirection = 1;
    m_nBounce = 0;
  } else if (m_nBounce > kTopBounce) {
    m_nDirection = -1;
    m_nBounce = kTopBounce;
  }
}

void CBlinkCounter::Draw(IDirect3DDevice9* pDevice, const float point[2], float fFactor) {
  if (m_pBank == nullptr || m_nImage < 0) return;
  qvk::CNDxStdTexture* pTexture = m_pBank->GetTexture(m_nImage, 0, false);
  if (pTexture == nullptr) return;
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  std::copy(std::begin(m_SrcRect), std::end(m_SrcRect), param.m_SrcRect);
  // Truncated to whole pixels. With a y of 100, a bounce of 3 and a factor of 0.5 the offset 1.5
  // becomes 1 and the top lies at 71.
  param.m_fPos[0] = std::trunc(point[0] - kLeft);
  param.m_fPos[1] = std::trunc(point[1] - kUp + std::trunc(static_cast<float>(m_nBounce) * fFactor));
  param.m_fPos[2] = 1.0f;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}
