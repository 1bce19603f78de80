/*
 * Finds the balloon font, derives the wrap width from it and draws the revealed part of a text row
 * by row. Rows are measured anew on each call, so nothing is kept between frames but the caller's
 * y.
 */
#include "BalloonDraw.h"

#include <DX9_NDxStateCache.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>

qvk::CNFont* FindBalloonFont(uint32_t dwFontId) {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFontMan == nullptr) return nullptr;
  return game->m_pFontMan->GetFont(static_cast<int>(dwFontId == 0 ? kBalloonFontId : dwFontId));
}

// The halving comes first and is integer: a height of 13 gives 6 * 31 = 186.
int32_t BalloonWrapWidth(const qvk::CNFont& font) { return font.GetPixelHeight() / 2 * 31; }

void DrawRevealedText(IDirect3DDevice9* pDevice, qvk::CNFont& font, int32_t nWidth, const std::u16string& text,
                      int32_t nRevealed, int32_t x, float& y) {
  constexpr uint32_t kTextColour = 0xFF000000;
  const auto length = static_cast<int32_t>(text.size());
  int32_t at = 0;
  int32_t remaining = std::min(nRevealed, length);
  while (remaining > 0) {
    const int32_t fit = font.CountFitW(nWidth, text.c_str() + at, remaining, 0);
    // A width too small for one character would otherwise loop forever.
    if (fit <= 0) break;
    int32_t line = fit;
    int32_t consumed = fit;
    // Looks one character past the fit, so a line break right after a full row is consumed with it
    // and leaves no blank row: with a fit of 5, "hello" and LF draw 5 and consume 6.
    for (int32_t i = 0; i <= fit && at + i < length; ++i) {
      if (text[at + i] == u'\n') {
        line = i;
        consumed = i + 1;
        break;
      }
      if (text[at + i] == u'\r' && at + i + 1 < length && text[at + i + 1] == u'\n') {
        line = i;
        consumed = i + 2;
        break;
      }
    }
    if (line > 0) font.DrawTextW(pDevice, x, static_cast<int>(y), nullptr, text.c_str() + at, line, kTextColour);
    y += static_cast<float>(font.GetPixelHeight());
    at += consumed;
    // The break may lie beyond the revealed part, so consumed can exceed remaining.
    remaining = std::max(remaining - consumed, 0);
  }
}

CBalloonViewport::CBalloonViewport(IDirect3DDevice9* pDevice, const RECT* pRect)
    : m_Guard(pDevice, pDevice != nullptr && pRect != nullptr) {
  if (pDevice == nullptr || pRect == nullptr) return;
  qvk::NDxSetViewportRect(pDevice, pRect, 0.0f, 1.0f, nullptr);
}
