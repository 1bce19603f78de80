/*
 * Sets render states through the device state cache and draws text through the shared font
 * manager; drawing does not set the states itself, so a caller that needs them off prepares them
 * first.
 */
#include "OverlayText.h"

#include "CGameInterfaceCl.h"

#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>

namespace {

constexpr int kOverlayFont = 5;
constexpr uint32_t kOverlayColor = 0xFFFFFFFF;

}  // namespace

void PrepareOverlayStates(IDirect3DDevice9* pDevice) {
  for (const D3DRENDERSTATETYPE state :
       {D3DRS_SPECULARENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE})
    qvk::NDxSetRenderState(pDevice, state, FALSE);
}

void DrawOverlayText(IDirect3DDevice9* pDevice, int x, int y, const std::u16string& text) {
  // With no game interface or font manager, nothing is drawn.
  qvk::CNFontManager* pFonts = g_pGameInterface != nullptr ? g_pGameInterface->m_pFontMan : nullptr;
  if (pFonts != nullptr)
    pFonts->DrawTextW(pDevice, x, y, nullptr, kOverlayFont, text.c_str(), static_cast<int>(text.size()),
                      kOverlayColor);
}
