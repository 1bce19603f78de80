/*
 * Draws three kinds of plate from UI images and puts text on them. Each method copies its text
 * into a fixed buffer, measures it, places the image pieces from the anchor and then draws the
 * text on top. The signboard and the chat-room sign shorten text that is too wide with dots, and
 * show the buffer's whole text in a box while the mouse is over them. Without a draw context or
 * the font a plate is not drawn at all; without the UI system its images and hover box are left
 * out.
 */
#include "CActorPlateDrawCl.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "Ui/CGWImageSrcManager.h"
#include "Ui/CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>
#include <cstddef>

namespace {

constexpr uint32_t kPlateText = 0xFF50463C, kLightText = 0xFFE1E1E1, kHoverBox = 0x80000000;
constexpr char16_t kDots[] = u"...";

qvk::CNFont* PlateFont() {
  const qvk::CNGameInterfaceX* gi = qvk::g_pNGameInterface;
  return gi != nullptr && gi->m_pFontMan != nullptr ? gi->m_pFontMan->GetFont(CActorPlateDrawCl::kFontId)
                                                    : nullptr;
}

CGWUISystem* UISystem() {
  CGameContextCl* game = GetGameContext();
  return game != nullptr ? game->m_pUISystem : nullptr;
}

// At most N − 1 characters of the text, terminated.
template <size_t N>
int CopyCut(char16_t (&dst)[N], const std::u16string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, dst);
  dst[n] = 0;
  return static_cast<int>(n);
}

template <size_t N>
int Length(const char16_t (&buf)[N]) {
  // A buffer without a terminator counts as N characters.
  return static_cast<int>(std::find(buf, buf + N, u'\0') - buf);
}

// The first characters of the buffer that fit with "..." in the width, and the "..." (within N).
template <size_t N>
void CutWithDots(qvk::CNFont& font, const char16_t (&text)[N], int width, char16_t (&out)[N]) {
  // The dots are measured first because they share the width with the text: only width - dotsW is
  // left for characters.
  int dotsW = 0, h = 0;
  font.GetTextExtentW(kDots, 3, 0, &dotsW, &h);
  const int fit = std::clamp(font.CountFitW(width - dotsW, text, Length(text), 0), 0, int(N) - 1);
  std::copy_n(text, fit, out);
  // The dots give way to the terminator when the buffer is nearly full: with N = 19 and 17 fitting
  // characters, 18 - 17 leaves room for one dot.
  const int dots = std::min(3, int(N) - 1 - fit);
  std::copy_n(kDots, dots, out + fit);
  out[fit + dots] = 0;
}

void Draw(CGWDrawContext* ctx, uint32_t image, LONG l, LONG t, LONG r, LONG b) {
  CGWUISystem* ui = UISystem();
  if (ui == nullptr) return;
  const RECT rc{l, t, r, b};
  ui->GetImageSrc()->DrawImage(ctx, image, &rc, nullptr);
}

bool CursorIn(LONG l, LONG t, LONG r, LONG b) {
  CGWUISystem* ui = UISystem();
  if (ui == nullptr) return false;
  const POINT pt = ui->GetMousePos();
  // The right and bottom edges are outside, as in a RECT.
  return pt.x >= l && pt.x < r && pt.y >= t && pt.y < b;
}

// The dark box under the whole text, and the text again in light grey.
void DrawHover(CGWDrawContext* ctx, qvk::CNFont& font, const char16_t* text, int len, LONG l, LONG t, int pad,
               int textX) {
  // The box is as wide as the text plus pad, so it may reach past the plate. Callers pass twice
  // the gap between l and textX as pad, which leaves equal room on both sides: 12 for a gap of 6,
  // 4 for a gap of 2.
  int w = 0, h = 0;
  font.GetTextExtentW(text, len, 0, &w, &h);
  const RECT box{l, t, l + w + pad, t + 20};
  qvk::NDxFillRectR(ctx->GetD3DDevice(), &box, 1.0f, kHoverBox);
  font.DrawTextW(ctx->GetD3DDevice(), textX, t + 4, nullptr, text, len, kLightText);
}

}  // namespace

void CActorPlateDrawCl::DrawSignBoard(CGWDrawContext* ctx, float x, float y, const CActorCl& actor) {
  qvk::CNFont* font = PlateFont();
  if (ctx == nullptr || font == nullptr) return;
  const LONG X = static_cast<LONG>(x), Y = static_cast<LONG>(y);
  struct t_Piece {
    uint32_t image;
    LONG l, t, r, b;
  };
  // Columns 8, 108 and 8 wide and rows 8, 4 and 8 high make up the plate. The image ids run in
  // reading order except for the centre piece, 73.
  const t_Piece pieces[] = {{65, X - 62, Y, X - 54, Y + 8},       {66, X - 54, Y, X + 54, Y + 8},
                            {67, X + 54, Y, X + 62, Y + 8},       {68, X - 62, Y + 8, X - 54, Y + 12},
                            {73, X - 54, Y + 8, X + 54, Y + 12},  {69, X + 54, Y + 8, X + 62, Y + 12},
                            {70, X - 62, Y + 12, X - 54, Y + 20}, {71, X - 54, Y + 12, X + 54, Y + 20},
                            {72, X + 54, Y + 12, X + 62, Y + 20}};
  for (const t_Piece& p : pieces) Draw(ctx, p.image, p.l, p.t, p.r, p.b);
  char16_t text[19], cut[19];
  const int len = CopyCut(text, actor.GetLabel(0));
  int w = 0, h = 0;
  font->GetTextExtentW(text, len, 0, &w, &h);
  const char16_t* shown = text;
  // The text starts at X - 56, so 112 is the room that leaves 6 units free at both ends of the
  // 124.
  if (w > 112) {
    CutWithDots(*font, text, 112, cut);
    shown = cut;
  }
  const int shownLen = shown == text ? len : Length(cut);
  font->DrawTextW(ctx->GetD3DDevice(), X - 56, Y + 4, nullptr, shown, shownLen, kPlateText);
  // The hover text is the buffer, so a label longer than 18 characters is cut there too. An empty
  // label still gets its plate but no box.
  if (len > 0 && CursorIn(X - 62, Y, X + 62, Y + 20)) DrawHover(ctx, *font, text, len, X - 62, Y, 12, X - 56);
}

void CActorPlateDrawCl::DrawChatRoomSign(CGWDrawContext* ctx, float x, float y, const std::u16string& title) {
  qvk::CNFont* font = PlateFont();
  if (ctx == nullptr || font == nullptr || title.empty()) return;
  char16_t text[16], cut[16];
  const int len = CopyCut(text, title);
  int w = 0, h = 0;
  font->GetTextExtentW(text, len, 0, &w, &h);
  const LONG L = static_cast<LONG>(x - 65.0f), T = static_cast<LONG>(y - static_cast<float>(h));
  Draw(ctx, 143, L, T, L + 20, T + 20);
  Draw(ctx, 142, L + 20, T, L + 131, T + 20);
  // 109 is the room from the text's start at L + 22 to the sign's right edge at L + 131. Text that
  // fits returns here, so the hover box appears only for a shortened title.
  if (w <= 109) {
    font->DrawTextW(ctx->GetD3DDevice(), L + 22, T + 4, nullptr, text, len, kLightText);
    return;
  }
  CutWithDots(*font, text, 109, cut);
  font->DrawTextW(ctx->GetD3DDevice(), L + 22, T + 4, nullptr, cut, Length(cut), kLightText);
  if (CursorIn(L + 20, T, L + 129, T + 20)) DrawHover(ctx, *font, text, len, L + 20, T, 4, L + 22);
}

void CActorPlateDrawCl::DrawNamePlate(CGWDrawContext* ctx, float x, float y, std::u16string name) {
  qvk::CNFont* font = PlateFont();
  if (ctx == nullptr || font == nullptr || name.empty()) return;
  char16_t text[32];
  const int len = CopyCut(text, name);
  int w = 0, h = 0;
  font->GetTextExtentW(text, len, 0, &w, &h);
  // L is the left edge of the text, not of the plate; the end pieces add 8 on each side. With x =
  // 200 and w = 50, L is 175 and the plate runs from 167 to 233.
  const LONG L = static_cast<LONG>(x - static_cast<float>(w / 2)),
             T = static_cast<LONG>(y - static_cast<float>(h / 2));
  Draw(ctx, 137, L - 8, T, L, T + 24);
  Draw(ctx, 138, L, T, L + w, T + 24);
  Draw(ctx, 139, L + w, T, L + w + 8, T + 24);
  font->DrawTextW(ctx->GetD3DDevice(), L, T + (24 - h) / 2, nullptr, text, len, kLightText);
}
