/*
 * Keeps a palette table of NUM_ENTRIES DWORDs that is allocated zero-filled on first use and then
 * reused. Clear, SetPalette and SetRange reach it through Table, which yields null when the
 * allocation fails, and they then leave without writing. A null palette given to SetPalette
 * releases the table.
 */
#include "Sys_CNPaletteEntry.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <new>

namespace qvk {

DWORD* CNPaletteEntry::Table() {
  if (!m_pdwPalette) {
    m_pdwPalette.reset(new (std::nothrow) DWORD[NUM_ENTRIES]());
    if (!m_pdwPalette) NASSERT(0);
  }
  return m_pdwPalette.get();
}

bool CNPaletteEntry::Clear() {
  DWORD* pTable = Table();
  if (pTable == nullptr) return false;
  std::fill_n(pTable, NUM_ENTRIES, 0u);
  return true;
}

bool CNPaletteEntry::SetPalette(const DWORD* pPalette) {
  if (pPalette == nullptr) {
    m_pdwPalette.reset();
    return true;
  }
  DWORD* pTable = Table();
  if (pTable == nullptr) return false;
  std::copy_n(pPalette, NUM_ENTRIES, pTable);
  return true;
}

void CNPaletteEntry::SetRange(const DWORD* pPalette, int iPalNoSt, int iPalNoEd) {
  NASSERT(pPalette != 0);
  NASSERT(iPalNoSt >= 0 && iPalNoSt <= 255);
  NASSERT(iPalNoEd >= 0 && iPalNoEd <= 255);
  NASSERT(iPalNoSt <= iPalNoEd);
  bool bValid = pPalette != nullptr && iPalNoSt >= 0 && iPalNoEd <= 255 && iPalNoSt <= iPalNoEd;
  if (!bValid) return;
  DWORD* pTable = Table();
  if (pTable == nullptr) return;
  // Both ends are inclusive, hence the + 1: 16 to 31 copies 16 entries, to the same indices they
  // had in the source.
  std::copy(pPalette + iPalNoSt, pPalette + iPalNoEd + 1, pTable + iPalNoSt);
}

}  // namespace qvk
