/*
 * Supplies the drawing helpers of the status pages, which take the page for its window font and
 * the draw context for the device. DrawTextRight measures the text and hands over to DrawText.
 * DrawNoPlayData tells a page whether actor data exists, so a page calls it before it reads any.
 */
#include "StatusPageText.h"

#include "CGWBase.h"
#include "CGWFonts.h"
#include "CGWRenderSet.h"
#include "CGameContextCl.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

#include <win32.h>

#include <cstdarg>

namespace statuspage {

namespace {

constexpr uint32_t kNoDataFont = 11;
constexpr uint32_t kNoActorColor = 0xFF0000FF;

}  // namespace

std::u16string Format(const char16_t* format, ...) {
  char16_t out[kBufferChars];
  va_list args;
  va_start(args, format);
  // A text of exactly 32 characters returns 32 and has no terminator yet, so it is cut to 31 like
  // a longer one.
  const int n = _vsnwprintf(out, kBufferChars, format, args);
  va_end(args);
  // A result that does not fit is cut to the buffer.
  if (n < 0 || n >= int(kBufferChars)) out[kBufferChars - 1] = u'\0';
  return out;
}

void DrawText(CGWDrawContext* ctx, const CGWBase& page, int x, int y, const std::u16string& text, uint32_t argb) {
  if (qvk::CNFont* font = page.GetWindowFont())
    font->DrawTextW(ctx->m_pd3dDevice, x, y, nullptr, text.c_str(), -1, argb);
}

void DrawTextRight(CGWDrawContext* ctx, const CGWBase& page, int right, int y, const std::u16string& text,
                   uint32_t argb) {
  // Without a window font the width stays 0, which does no harm because DrawText then draws
  // nothing.
  int width = 0;
  if (qvk::CNFont* font = page.GetWindowFont()) font->GetTextExtentW(text.c_str(), -1, 0, &width, nullptr);
  DrawText(ctx, page, right - width, y, text, argb);
}

void FillRect(CGWDrawContext* ctx, int l, int t, int r, int b, uint32_t argb) {
  const RECT rc{l, t, r, b};
  CGWRenderSet::FillRect(ctx, &rc, argb);
}

// The result depends on the actor manager alone: it is true even when a font is missing and its
// text was skipped.
bool DrawNoPlayData(CGWDrawContext* ctx, const CGWBase& page, int l, int t) {
  const CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pActorManager != nullptr) return false;
  if (qvk::CNFont* font = GWFontOf(kNoDataFont))
    font->DrawTextW(ctx->m_pd3dDevice, l + 10, t + 10, nullptr, u"0+10+2+/％s", -1, kTextColor);
  DrawText(ctx, page, l + 50, t + 60, u"アクターが見つからない", kNoActorColor);
  return true;
}

}  // namespace statuspage
