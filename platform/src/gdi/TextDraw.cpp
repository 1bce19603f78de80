// Text drawn into the DIB section of a memory context.
#include "Bitmaps.h"
#include "GlyphCache.h"
#include "TextState.h"

#include "kernel/CodePage.h"

#include <algorithm>

namespace {

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The pixels of a 16 (X1R5G5B5), 24 or 32-bit DIB section, rows in either order.
class Canvas {
 public:
  bool Open(HDC dc) { return gdi::SelectedBitmap(dc, m_record, m_topDown); }
  RECT Bounds() const { return RECT{0, 0, m_record.bmWidth, m_record.bmHeight}; }

  void Fill(const RECT& area, COLORREF colour) {
    const RECT r = Intersect(area, Bounds());
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) Blend(x, y, colour, 255);
    }
  }
  // Moves the pixel toward the colour by coverage / 255.
  void Blend(LONG x, LONG y, COLORREF colour, int coverage) {
    uint8_t* pixel = Row(y) + x * (m_record.bmBitsPixel / 8);
    uint8_t bgr[3];
    Read(pixel, bgr);
    const uint8_t source[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(bgr[c] + (source[c] - bgr[c]) * coverage / 255);
    Write(pixel, bgr);
  }

 private:
  uint8_t* Row(LONG y) const {
    const LONG row = m_topDown ? y : m_record.bmHeight - 1 - y;
    return static_cast<uint8_t*>(m_record.bmBits) + static_cast<ptrdiff_t>(row) * m_record.bmWidthBytes;
  }
  void Read(const uint8_t* pixel, uint8_t bgr[3]) const {
    if (m_record.bmBitsPixel != 16) {
      std::copy_n(pixel, 3, bgr);
      return;
    }
    const int value = pixel[0] | pixel[1] << 8;
    for (int c = 0; c < 3; ++c) {
      const int five = (value >> (5 * c)) & 31;
      bgr[c] = static_cast<uint8_t>(five << 3 | five >> 2);
    }
  }
  void Write(uint8_t* pixel, const uint8_t bgr[3]) const {
    if (m_record.bmBitsPixel != 16) {
      std::copy_n(bgr, 3, pixel);
      return;
    }
    const int value = (bgr[0] >> 3) | (bgr[1] >> 3) << 5 | (bgr[2] >> 3) << 10;
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
  }

  BITMAP m_record{};
  bool m_topDown = false;
};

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
  gdi::TextState state;
  if (!canvas.Open(dc) || !gdi::WithTextState(dc, [&](gdi::TextState& s) { state = s; }) || !state.font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RECT clip = canvas.Bounds();
  if ((options & ETO_CLIPPED) && rect) clip = Intersect(clip, *rect);
  if ((options & ETO_OPAQUE) && rect) canvas.Fill(*rect, state.backColour);
  if (text.empty()) return TRUE;
  const gdi::Font& font = *state.font;
  std::lock_guard guard(gdi::FontLock());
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
  for (UINT i = 0; dx != nullptr && i < count; ++i) {
    const bool twoBytes = kernel::IsCp932Lead(static_cast<unsigned char>(text[i])) && i + 1 < count;
    wideDx.push_back(twoBytes ? dx[i] + dx[i + 1] : dx[i]);
    if (twoBytes) ++i;
  }
  return DrawText(dc, x, y, options, rect, wide, dx ? wideDx.data() : nullptr, wideDx.size());
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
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
  if (dc == nullptr || mode != MM_TEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return MM_TEXT;
}
