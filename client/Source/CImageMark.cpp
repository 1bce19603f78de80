/*
 * Holds a reference to one bank and draws a fixed rectangle of one of its images at a screen
 * position. Set releases the old bank before it opens the next, and the destructor releases the
 * last one. Draw fetches the texture again on each call and draws nothing while the bank, image or
 * texture is lacking.
 */
#include "CImageMark.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "t_BtlScreenMap.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

CImageMark::~CImageMark() {
  if (m_pBank) m_pBank->Release();
}

bool CImageMark::Set(CImageBankMap* pBankMap, const char* pszBank, int32_t nImage, const RECT* pRect) {
  if (m_pBank) m_pBank->Release();
  m_pBank = nullptr;
  m_nImage = -1;
  if (!pBankMap) return false;
  pBankMap->Open(&m_pBank, pszBank, false, false, true, true);
  // The index stays -1 when the bank did not open, which keeps Draw idle although Set still
  // answers true.
  if (m_pBank) m_nImage = nImage;
  m_Rect = pRect ? *pRect : RECT{0, 0, 32, 32};
  return true;
}

void CImageMark::Draw(IDirect3DDevice9* pDevice, const t_BtlScreenMap& map, const float pos[2],
                      int32_t nOffsetY) {
  qvk::CNDxStdTexture* texture = m_pBank && m_nImage >= 0 ? m_pBank->GetTexture(m_nImage, 0, false) : nullptr;
  // A zero width or height would be a divisor in the texture coordinates below.
  if (!texture || !texture->GetWidth() || !texture->GetHeight()) return;
  const float tw = static_cast<float>(texture->GetWidth()), th = static_cast<float>(texture->GetHeight());
  const float w = static_cast<float>(m_Rect.right - m_Rect.left),
              h = static_cast<float>(m_Rect.bottom - m_Rect.top);
  // Half the width goes off x and the full height off y: a 32 by 32 mark at screen (100, 80)
  // starts at (84, 48).
  const float x = map.ScreenX(pos[0]) - w * 0.5f;
  const float y = map.ScreenY(nOffsetY + pos[1]) - h;
  qvk::NDxSetTexture(pDevice, 0, texture->GetD3DTexture());
  qvk::NDxDrawTexRect(pDevice, x, y, map.m_fDepth, w, h, m_Rect.left / tw, m_Rect.top / th, m_Rect.right / tw,
                      m_Rect.bottom / th, 0xFFFFFFFF, 0, 0);
}
