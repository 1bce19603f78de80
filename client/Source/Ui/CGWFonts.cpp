#include "CGWFonts.h"

#include "CGameInterfaceCl.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

#include <algorithm>

qvk::CNFont* GWFontOf(uint32_t fontID) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFontMan == nullptr) return nullptr;
  return g_pGameInterface->m_pFontMan->GetFont(static_cast<int>(fontID));
}

int GWTextWidth(uint32_t fontID, const std::u16string& text, int max) {
  qvk::CNFont* font = GWFontOf(fontID);
  if (font == nullptr) return 0;
  int width = 0;
  font->GetTextExtentW(text.c_str(), std::min(static_cast<int>(text.size()), max), 0, &width, nullptr);
  return width;
}
