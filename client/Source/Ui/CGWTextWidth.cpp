/*
 * Measures the start of a string through the game interface's font manager.
 */
#include "CGWTextWidth.h"

#include "CGameInterfaceCl.h"

#include <ZivA_CNFontManager.h>

#include <algorithm>

int GWTextWidth(uint32_t fontID, const std::u16string& text, int max) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFontMan == nullptr) return 0;
  qvk::CNFontManager* fonts = g_pGameInterface->m_pFontMan;
  if (fonts->GetFont(static_cast<int>(fontID)) == nullptr) return 0;
  int width = 0;
  // Keeps the count inside the string: a max of 10 on a 4-character text measures 4.
  const int length = std::min(static_cast<int>(text.size()), max);
  fonts->GetTextExtent(static_cast<int>(fontID), text.c_str(), length, 0, &width, nullptr);
  return width;
}
