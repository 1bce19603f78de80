/*
 * Manages one font page: a texture divided into cells, with a slot for each cell that records its
 * glyph rectangle and texture coordinates. SetTexture has to come first, because LayOutCells and
 * SetGlyph read the texture's size. LayOutCells also fills a free list, which TakeSlot and
 * FreeSlot work as a queue. A static page hands out no slot and ignores frees.
 */
#include "ZivA_CNFontTexture.h"

#include "DX9_CNDxStdTexture.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNFontTexture::~CNFontTexture() {
  if (m_pTexture == nullptr) return;
  // The device-object count, not the texture's own reset of the same name.
  const int32_t n = static_cast<CNDxDeviceObj*>(m_pTexture)->Release() + 1;
  if (!m_bStatic) NASSERT(n <= 1);
}

void CNFontTexture::SetTexture(CNDxStdTexture* pTexture) {
  m_pTexture = pTexture;
  m_pTexture->AddRef();
}

void CNFontTexture::LayOutCells(int nCellWidth, int nCellHeight) {
  // The extra pixel is a gap between neighbours, and m_rcCell includes it. A 256 pixel page with
  // 24 pixel cells gets 256 / 25 = 10 columns; column 1 spans 25 to 50.
  const int nColumns = static_cast<int>(m_pTexture->GetWidth()) / (nCellWidth + 1);
  const int nRows = static_cast<int>(m_pTexture->GetHeight()) / (nCellHeight + 1);
  MakeSlots(static_cast<size_t>(nColumns) * nRows);
  m_FreeSlots.clear();
  for (int r = 0; r < nRows; ++r) {
    for (int c = 0; c < nColumns; ++c) {
      t_FontTexInfo& slot = m_Slots[static_cast<size_t>(r) * nColumns + c];
      slot.m_rcCell = RECT{c * (nCellWidth + 1), r * (nCellHeight + 1), (c + 1) * (nCellWidth + 1),
                           (r + 1) * (nCellHeight + 1)};
      m_FreeSlots.push_back(&slot);
    }
  }
}

void CNFontTexture::SetGlyph(t_FontTexInfo& slot, uint16_t code, const RECT& rcGlyph) const {
  const auto width = static_cast<float>(m_pTexture->GetWidth());
  const auto height = static_cast<float>(m_pTexture->GetHeight());
  slot.m_wCode = code;
  slot.m_rcGlyph = rcGlyph;
  slot.m_fTu0 = static_cast<float>(rcGlyph.left) / width;
  slot.m_fTv0 = static_cast<float>(rcGlyph.top) / height;
  slot.m_fTu1 = static_cast<float>(rcGlyph.right) / width;
  slot.m_fTv1 = static_cast<float>(rcGlyph.bottom) / height;
}

t_FontTexInfo* CNFontTexture::TakeSlot() {
  if (m_bStatic || m_FreeSlots.empty()) return nullptr;
  t_FontTexInfo* pSlot = m_FreeSlots.front();
  m_FreeSlots.pop_front();
  return pSlot;
}

void CNFontTexture::FreeSlot(t_FontTexInfo* pFontTexInfo) {
  if (m_bStatic) return;
  NASSERT(pFontTexInfo != 0);
  if (pFontTexInfo == nullptr) return;
  const RECT rcCell = pFontTexInfo->m_rcCell;
  *pFontTexInfo = t_FontTexInfo{};
  // The rectangle belongs to the slot's place on the page, not to its glyph, so it has to survive
  // the reset.
  pFontTexInfo->m_rcCell = rcCell;
  m_FreeSlots.push_back(pFontTexInfo);
}

}  // namespace qvk
