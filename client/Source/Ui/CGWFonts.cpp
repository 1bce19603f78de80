/*
 * Reads the global game interface on each call, so a request before it exists simply yields null.
 */
#include "CGWFonts.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

qvk::CNFont* GWFontOf(uint32_t fontID) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFontMan == nullptr) return nullptr;
  return game->m_pFontMan->GetFont(static_cast<int>(fontID));
}
