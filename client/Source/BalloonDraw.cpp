#include "BalloonDraw.h"

#include <DX9_NDxStateCache.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

qvk::CNFont* FindBalloonFont(uint32_t dwFontId) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFontMan == nullptr) return nullptr;
  return game->m_pFontMan->GetFont(static_cast<int>(dwFontId == 0 ? kBalloonFontId : dwFontId));
}

int32_t BalloonWrapWidth(const qvk::CNFont& font) { return font.GetPixelHeight() / 2 * 31; }

CBalloonViewport::CBalloonViewport(IDirect3DDevice9* pDevice, const RECT* pRect)
    : m_Guard(pDevice, pDevice != nullptr && pRect != nullptr) {
  if (pDevice == nullptr || pRect == nullptr) return;
  qvk::NDxSetViewportRect(pDevice, pRect, 0.0f, 1.0f, nullptr);
}
