/*
 * Divides one texture into equal icon cells and lends them out. SetTexture builds the slots and
 * queues them all as free; TakeSlot takes from the front and FreeSlot returns to the back, so a
 * freed cell is reused last. The free list points into m_Slots, so both are rebuilt together.
 */
#include "ZivA_CNIconTexture.h"

#include "DX9_CNDxStdTexture.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNIconTexture::~CNIconTexture() {
  if (m_pTexture == nullptr) return;
  // The device-object count, not the texture's own reset of the same name.
  const int32_t n = static_cast<CNDxDeviceObj*>(m_pTexture)->Release() + 1;
  NASSERT(n <= 1);
}

void CNIconTexture::SetTexture(CNDxStdTexture* pTexture, int nIconWidth, int nIconHeight) {
  m_pTexture = pTexture;
  m_pTexture->AddRef();
  // One pixel is left between icons: a 256 pixel page with 32 pixel icons holds 256 / 33 = 7
  // columns, and column 1 covers 33 to 65.
  const int nColumns = static_cast<int>(pTexture->GetWidth()) / (nIconWidth + 1);
  const int nRows = static_cast<int>(pTexture->GetHeight()) / (nIconHeight + 1);
  m_Slots.assign(static_cast<size_t>(nColumns) * nRows, t_IconTexInfo{-1, 0, 0, 0, 0, 0});
  m_FreeSlots.clear();
  for (int r = 0; r < nRows; ++r) {
    for (int c = 0; c < nColumns; ++c) {
      t_IconTexInfo& slot = m_Slots[static_cast<size_t>(r) * nColumns + c];
      slot.m_fLeft = static_cast<float>(c * (nIconWidth + 1));
      slot.m_fTop = static_cast<float>(r * (nIconHeight + 1));
      slot.m_fRight = slot.m_fLeft + static_cast<float>(nIconWidth);
      slot.m_fBottom = slot.m_fTop + static_cast<float>(nIconHeight);
      m_FreeSlots.push_back(&slot);
    }
  }
}

t_IconTexInfo* CNIconTexture::TakeSlot() {
  if (m_FreeSlots.empty()) return nullptr;
  t_IconTexInfo* pSlot = m_FreeSlots.front();
  m_FreeSlots.pop_front();
  return pSlot;
}

void CNIconTexture::FreeSlot(t_IconTexInfo* pIconTexInfo) {
  NASSERT(pIconTexInfo != 0);
  if (pIconTexInfo == nullptr) return;
  // An icon number of -1 marks the slot as empty; its rectangle stays for the next icon.
  pIconTexInfo->m_nIcon = -1;
  pIconTexInfo->m_dwStamp = 0;
  m_FreeSlots.push_back(pIconTexInfo);
}

}  // namespace qvk
