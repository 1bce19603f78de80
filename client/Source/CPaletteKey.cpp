/*
 * Hashes a palette once, then returns the stored key without reading the palette until Forget.
 */
#include "CPaletteKey.h"

#include <Sys_ExNameCRC.h>

uint32_t CPaletteKey::Compute(const uint32_t* pPalette) {
  return CalcCRCDataVal(pPalette, kEntries * sizeof(uint32_t));
}

uint32_t CPaletteKey::Of(const uint32_t* pPalette) {
  if (!m_bKnown) {
    m_dwKey = Compute(pPalette);
    m_bKnown = true;
  }
  return m_dwKey;
}
