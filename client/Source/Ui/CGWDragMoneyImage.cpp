/*
 * Paints the money mark and, to its right, the amount as text. The two are independent: without an
 * image manager the text still appears, and without a font manager the mark does.
 */
#include "CGWDragMoneyImage.h"

#include "CGWImageSrcManager.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNFontManager.h>

namespace {

constexpr int kMarkSize = 16;
// Measured from the mark's left edge, so 18 leaves 2 pixels after the 16-pixel mark.
constexpr int kTextGap = 18;

}  // namespace

int CGWDragMoneyImage::Draw(CGWDrawContext* ctx) {
  if (ctx == nullptr) return 0;
  const int x = m_ptPos.x + m_ptOffset.x;
  const int y = m_ptPos.y + m_ptOffset.y;
  const RECT mark{x, y, x + kMarkSize, y + kMarkSize};
  if (m_pImages != nullptr) m_pImages->DrawImage(ctx, kMoneyMarkImage, &mark, nullptr);
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game != nullptr && game->m_pFontMan != nullptr) {
    game->m_pFontMan->DrawTextW(ctx->m_pd3dDevice, x + kTextGap, y, nullptr, int(m_dwFontID), m_strAmount.c_str(),
                                -1, m_dwColor);
  }
  return 1;
}
