// Text drawn on the pixels of a memory or window context.
#include "Canvas.h"
#include "GlyphCache.h"
#include "TextState.h"

#include "kernel/CodePage.h"

namespace {

using gdi::Canvas;
using gdi::Intersect;

// Left and top may lie outside the clip. Only the overlap is walked, but coverage is indexed from
// the unclipped corner: with left 10 and a clip starting at 12, each row starts at its third byte.
void DrawGlyph(Canvas& canvas, const gdi::Glyph& glyph, LONG left, LONG top, const RECT& clip,
               COLORREF colour) {
  const RECT box = Intersect(RECT{left, top, left + glyph.width, top + glyph.height}, clip);
  for (LONG y = box.top; y < box.bottom; ++y) {
    for (LONG x = box.left; x < box.right; ++x) {
      const uint8_t coverage = glyph.coverage[static_cast<size_t>(y - top) * glyph.width + (x - left)];
      if (coverage != 0) canvas.Blend(x, y, colour, coverage);
    }
  }
}

// `dx` holds `dxCount` advances (none when null); later characters take their own.
BOOL DrawText(HDC dc, int x, int y, UINT options, const RECT* rect, std::u16string_view text, const INT* dx,
              size_t dxCount) {
  Canvas canvas;
  // A copy of the state, so the state lock is not held while drawing; its shared pointer keeps the
  // font alive even if the context gets another one meanwhile.
  gdi::TextState state;
  if (!canvas.Open(dc) || !gdi::WithTextState(dc, [&](gdi::TextState& s) { state = s; }) || !state.font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RECT clip = canvas.Bounds();
  if ((options & ETO_CLIPPED) && rect) clip = Intersect(clip, *rect);
  // Done before the check for empty text, so a call without characters can still be used to fill a
  // rectangle.
  if ((options & ETO_OPAQUE) && rect) canvas.Fill(*rect, state.backColour);
  if (text.empty()) return TRUE;
  const gdi::Font& font = *state.font;
  // Held until the end, because the glyph references below are used while drawing.
  std::lock_guard guard(gdi::FontLock());
  // All advances are worked out first, since the opaque background needs the total width before
  // any glyph is drawn over it.
  std::vector<int> advances;
  for (size_t i = 0; i < text.size(); ++i)
    advances.push_back(dx && i < dxCount ? dx[i]
                                         : gdi::FindGlyph(font, text[i]).advance + state.characterExtra);
  if (state.backMode == OPAQUE) {
    int width = 0;
    for (int advance : advances) width += advance;
    canvas.Fill(Intersect(clip, RECT{x, y, x + width, y + font.ascent + font.descent}), state.backColour);
  }
  LONG pen = x;
  // Glyph tops are measured upwards from the baseline: with y 10, ascent 12 and a glyph top of 9,
  // the first row lands on 13.
  const LONG baseline = y + font.ascent;
  for (size_t i = 0; i < text.size(); ++i) {
    const gdi::Glyph& glyph = gdi::FindGlyph(font, text[i]);
    DrawGlyph(canvas, glyph, pen + glyph.left, baseline - glyph.top, clip, state.textColour);
    pen += advances[i];
  }
  return TRUE;
}

}  // namespace

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
  // Null text is allowed with a zero count, which may still fill the rectangle.
  if (text == nullptr && count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return DrawText(dc, x, y, options, rect, count ? std::u16string_view(text, count) : std::u16string_view(),
                  dx, count);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx) {
  if (text == nullptr && count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string wide = count ? kernel::Cp932ToUtf16({text, count}) : std::u16string();
  // The advances are given per byte: a two-byte character takes both.
  std::vector<INT> wideDx;
  // Folds the byte advances into one per character: a one-byte character followed by a two-byte
  // one, with advances 8, 7, 7, gives 8, 14. A lead byte in last place counts alone, so dx is not
  // read past its end.
  for (UINT i = 0; dx != nullptr && i < count; ++i) {
    const bool twoBytes = kernel::IsCp932Lead(static_cast<unsigned char>(text[i])) && i + 1 < count;
    wideDx.push_back(twoBytes ? dx[i] + dx[i + 1] : dx[i]);
    if (twoBytes) ++i;
  }
  return DrawText(dc, x, y, options, rect, wide, dx ? wideDx.data() : nullptr, wideDx.size());
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  // Checked before the cast, which would turn a negative count into a huge unsigned one.
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GdiFlush() {
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  // MM_TEXT is the one mode accepted, so the previous mode returned on success is MM_TEXT as well,
  // and 0 means failure.
  if (dc == nullptr || mode != MM_TEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return MM_TEXT;
}
