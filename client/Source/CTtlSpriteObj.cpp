/*
 * Draws one still image taken from a named bank or, when no bank name is set, from a loose image.
 * Start chooses the source once and keeps its handle until destruction. Textures can arrive later,
 * so Draw and IsLoaded each ask for them again and cope with null.
 */
#include "CTtlSpriteObj.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "ModeHelpers.h"

#include <DX9_CNSprite.h>
#include <Sys_CNRect.h>
#include <ZivA_CNImage.h>
#include <ZivA_CNImageMap.h>

CTtlSpriteObj::~CTtlSpriteObj() {
  if (m_pHeldImage != nullptr) m_pHeldImage->Release();
  if (m_pHeldBank != nullptr) m_pHeldBank->Release();
}

void CTtlSpriteObj::Start(int, int b) {
  if (m_bStarted) return;
  // A bank name wins even if the bank cannot be opened: there is no fall back to a loose file, and
  // the sprite stays empty.
  if (!m_strBank.empty()) {
    CImageBankHandle* pBank = nullptr;
    if (m_pBankMap != nullptr) m_pBankMap->Open(&pBank, m_strBank.c_str(), false, false, true, true);
    if (m_pHeldBank != nullptr) m_pHeldBank->Release();
    m_pHeldBank = pBank;
    m_nImageIndex = pBank != nullptr ? pBank->FindImage(m_strImage.c_str()) : -1;
  } else if (!m_strImage.empty() && m_pImageMap != nullptr) {
    qvk::t_NDxTexParam param;
    param.Init(static_cast<D3DFORMAT>(m_dwFormat), 0);
    // A format of 0 passes no texture parameters at all.
    m_pHeldImage = m_pImageMap->GetImage(m_strImage.c_str(), m_dwFormat != 0 ? &param : nullptr, b != 0, true);
  }
  m_bStarted = true;
}

void CTtlSpriteObj::Update(int) { Start(0, 0); }

qvk::CNDxStdTexture* CTtlSpriteObj::FetchTexture() {
  // A negative index means the image was not found. Only Start and IsLoaded look the name up, so
  // drawing relies on their last result.
  if (m_pHeldBank != nullptr)
    return m_nImageIndex >= 0 ? m_pHeldBank->GetTexture(m_nImageIndex, m_dwFormat, true) : nullptr;
  if (m_pHeldImage == nullptr || m_pHeldImage->m_dwState != qvk::IMAGE_STATE_OK) return nullptr;
  if (m_pHeldImage->m_pTexture == nullptr) m_pHeldImage->UpdateLoad();
  return m_pHeldImage->m_pTexture;
}

void CTtlSpriteObj::Draw(IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip, float alpha) {
  qvk::CNDxStdTexture* pTexture = FetchTexture();
  if (pTexture == nullptr) return;
  const float x = m_fPos[0] + origin[0];
  const float y = m_fPos[1] + origin[1];
  // The clip test uses whole pixels, while the sprite itself keeps the fractional position.
  const RECT dst{static_cast<LONG>(x), static_cast<LONG>(y),
                 static_cast<LONG>(x) + (m_rcSrc.right - m_rcSrc.left),
                 static_cast<LONG>(y) + (m_rcSrc.bottom - m_rcSrc.top)};
  qvk::CNRect met;
  if (!met.IntersectRect(&dst, &clip)) return;
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  param.m_SrcRect[0] = m_rcSrc.left;
  param.m_SrcRect[1] = m_rcSrc.top;
  param.m_SrcRect[2] = m_rcSrc.right;
  param.m_SrcRect[3] = m_rcSrc.bottom;
  param.m_fPos[0] = x;
  param.m_fPos[1] = y;
  param.m_fPos[2] = 1.0f;
  param.m_Diffuse[0] = ScaleColorAlpha(0xFFFFFFFF, alpha * m_fAlpha);
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}

bool CTtlSpriteObj::IsLoaded() {
  if (!m_bStarted) return false;
  if (m_pHeldBank != nullptr) {
    if (m_pHeldBank->m_dwError != IMGBNK_ERR_NONE) return true;
    // Looks the name up again, because the result from Start may be out of date once the bank has
    // loaded.
    m_nImageIndex = m_pHeldBank->FindImage(m_strImage.c_str());
    // These two results end the wait; another negative index falls through and reports not loaded.
    if (m_nImageIndex == -1 || m_nImageIndex == -3) return true;
    return m_nImageIndex >= 0 && m_pHeldBank->GetTexture(m_nImageIndex, m_dwFormat, true) != nullptr;
  }
  if (m_pHeldImage == nullptr) return true;
  if (m_pHeldImage->m_dwState != qvk::IMAGE_STATE_OK || m_pHeldImage->m_pTexture != nullptr) return true;
  // Polls the load but still answers false, so a texture that arrives here is reported on the next
  // call at the earliest.
  m_pHeldImage->UpdateLoad();
  return false;
}
