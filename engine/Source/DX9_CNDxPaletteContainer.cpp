/*
 * Holds palettes in a table addressed by their own index and passes device events on to each
 * registered one. Init sizes the table and must come before palettes are registered; all must be
 * unregistered again before another Init or destruction. The table stores plain pointers and
 * deletes nothing.
 */
#include "DX9_CNDxPaletteContainer.h"

#include "DX9_CNDxPalette.h"
#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

CNDxPaletteContainer::~CNDxPaletteContainer() {
  NASSERT(m_nRegistNum == 0);
}

// A negative size gives an empty table. The range count is clamped only after the table has its
// size: with 16 slots, a count of 20 becomes 16.
bool CNDxPaletteContainer::Init(int32_t nSize, bool bSetRange, bool bRangeFlag, int32_t nFirst,
                                int32_t nRangeCount) {
  NASSERT(m_nRegistNum == 0);
  m_PaletteArray.assign(static_cast<size_t>(std::max(nSize, 0)), nullptr);
  m_nRegistNum = 0;
  if (bSetRange) {
    m_bRange = bRangeFlag;
    m_nFirst = nFirst;
    m_nRangeCount = std::min(nRangeCount, GetTableSize());
    m_nNext = nFirst;
  }
  return true;
}

CNDxPalette* CNDxPaletteContainer::AsPalette(CNDxDeviceObj* pObj) {
  auto* pPalette = dynamic_cast<CNDxPalette*>(pObj);
  NASSERT(pPalette != 0);
  return pPalette;
}

bool CNDxPaletteContainer::InTable(int32_t nIndex) const {
  const bool inside = nIndex >= 0 && nIndex < GetTableSize();
  if (!inside)
    NASSERT_REPORT_(0, nullptr,
                    "pPalette->GetIndex() >= 0 && pPalette->GetIndex() < (int)m_PaletteArray.size()");
  return inside;
}

bool CNDxPaletteContainer::Register(CNDxDeviceObj* pObj) {
  CNDxPalette* pPalette = AsPalette(pObj);
  if (pPalette == nullptr) return false;
  const int32_t nIndex = pPalette->GetIndex();
  // Index -1 means no slot: the call succeeds, but nothing is stored or counted, and IsRegistered
  // says false for such a palette.
  if (nIndex == -1) return true;
  if (!InTable(nIndex)) return false;
  // A taken slot is refused, even if it already holds this same palette, so m_nRegistNum counts
  // each slot once.
  if (m_PaletteArray[nIndex] != nullptr) {
    NASSERT_REPORT_(0, nullptr, "m_PaletteArray[pPalette->GetIndex()] == 0");
    return false;
  }
  m_PaletteArray[nIndex] = pPalette;
  ++m_nRegistNum;
  return true;
}

bool CNDxPaletteContainer::Unregister(CNDxDeviceObj* pObj) {
  CNDxPalette* pPalette = AsPalette(pObj);
  if (pPalette == nullptr) return false;
  const int32_t nIndex = pPalette->GetIndex();
  if (nIndex == -1) return true;
  // The slot must hold this very palette; otherwise another one with the same index would be
  // removed.
  if (!InTable(nIndex) || m_PaletteArray[nIndex] != pPalette) return false;
  m_PaletteArray[nIndex] = nullptr;
  --m_nRegistNum;
  return true;
}

bool CNDxPaletteContainer::IsRegistered(CNDxDeviceObj* pObj) {
  CNDxPalette* pPalette = AsPalette(pObj);
  if (pPalette == nullptr) return false;
  const int32_t nIndex = pPalette->GetIndex();
  return nIndex >= 0 && nIndex < GetTableSize() && m_PaletteArray[nIndex] == pPalette;
}

void CNDxPaletteContainer::ReportAll() {
  for (CNDxPalette* pPalette : m_PaletteArray) {
    if (pPalette != nullptr) pPalette->ReportInfo();
  }
}

// Visits the slots in index order and skips empty ones. The callbacks return nothing, so the
// result is S_OK whatever a single palette reports.
template <class Event>
HRESULT CNDxPaletteContainer::Broadcast(Event event) {
  for (CNDxPalette* pPalette : m_PaletteArray) {
    if (pPalette != nullptr) event(pPalette);
  }
  return S_OK;
}

HRESULT CNDxPaletteContainer::OnCreateDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxPalette* p) { p->OnCreateDevice(pGraphics); });
}
HRESULT CNDxPaletteContainer::OnResetDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxPalette* p) { p->OnResetDevice(pGraphics); });
}
HRESULT CNDxPaletteContainer::OnLostDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxPalette* p) { p->OnLostDevice(pGraphics); });
}
HRESULT CNDxPaletteContainer::OnDestroyDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxPalette* p) { p->OnDestroyDevice(pGraphics); });
}

}  // namespace qvk
