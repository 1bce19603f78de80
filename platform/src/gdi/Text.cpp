// Text measuring and the text attributes of device contexts.
#include "GlyphCache.h"
#include "TextState.h"

#include "kernel/CodePage.h"

#include <cstring>

namespace {

// Shared by the A and W calls, whose structures have the same field names but different character
// types, so the character values set here have to fit in one byte.
template <typename Metrics>
void FillMetrics(const gdi::Font& font, Metrics& metrics) {
  metrics = Metrics{};
  metrics.tmHeight = font.ascent + font.descent;
  metrics.tmAscent = font.ascent;
  metrics.tmDescent = font.descent;
  // The part of the height above the em size: a height of 19 with 16 pixels per em gives 3. It is
  // held at 0 when the em is taller than the font's height.
  metrics.tmInternalLeading = std::max(0, metrics.tmHeight - font.pixelsPerEm);
  metrics.tmAveCharWidth = font.averageWidth;
  metrics.tmMaxCharWidth = font.maximumWidth;
  metrics.tmWeight = font.weight;
  metrics.tmOverhang = 0;
  metrics.tmDigitizedAspectX = 96;
  metrics.tmDigitizedAspectY = 96;
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFF;
  metrics.tmDefaultChar = 0x1F;
  metrics.tmBreakChar = 0x20;
  metrics.tmItalic = font.requested.lfItalic;
  metrics.tmUnderlined = font.requested.lfUnderline;
  metrics.tmStruckOut = font.requested.lfStrikeOut;
  // TMPF_FIXED_PITCH means the reverse of its name in the Windows API: the bit is set for variable
  // pitch fonts and clear for fixed ones.
  metrics.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (font.variablePitch ? TMPF_FIXED_PITCH : 0);
  // A font asked for with DEFAULT_CHARSET has to report a real character set, and here that is
  // Shift-JIS.
  metrics.tmCharSet =
      font.requested.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : font.requested.lfCharSet;
}

template <typename Metrics>
BOOL GetMetrics(HDC dc, Metrics* metrics) {
  if (metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The shared pointer keeps the font alive after the state lock is released. A null context
  // leaves it empty, with the error already set by WithTextState.
  std::shared_ptr<gdi::Font> font;
  if (!gdi::WithTextState(dc, [&](gdi::TextState& state) { font = state.font; }) || !font) return FALSE;
  FillMetrics(*font, *metrics);
  return TRUE;
}

// Copies the font and spacing out under the state lock, then takes the font lock for the glyphs,
// so the two are not held together here.
BOOL MeasureText(HDC dc, std::u16string_view text, LPSIZE size) {
  std::shared_ptr<gdi::Font> font;
  int extra = 0;
  const bool known = gdi::WithTextState(dc, [&](gdi::TextState& state) {
    font = state.font;
    extra = state.characterExtra;
  });
  if (!known || !font) return FALSE;
  int width = 0;
  {
    std::lock_guard guard(gdi::FontLock());
    // The extra spacing follows every character, the last one too: three characters of advance 8
    // with extra 2 measure 30. Empty text has width 0 but still the full height.
    for (char16_t code : text) width += gdi::FindGlyph(*font, code).advance + extra;
  }
  size->cx = width;
  size->cy = font->ascent + font->descent;
  return TRUE;
}

// True means the caller must return FALSE, with the error already set. Null text is accepted when
// the length is 0.
bool BadTextArguments(const void* text, int length, LPSIZE size) {
  if (size != nullptr && length >= 0 && (text != nullptr || length == 0)) return false;
  SetLastError(ERROR_INVALID_PARAMETER);
  return true;
}

// Reads or changes one attribute; `fallback` for a null context.
template <typename Value>
Value Exchange(HDC dc, Value value, Value gdi::TextState::*field, bool store, Value fallback) {
  // Stays at the fallback when WithTextState refuses the context, since the lambda does not run
  // then.
  Value previous = fallback;
  gdi::WithTextState(dc, [&](gdi::TextState& state) {
    previous = state.*field;
    if (store) state.*field = value;
  });
  return previous;
}

}  // namespace

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  return GetMetrics(dc, metrics);
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
  return GetMetrics(dc, metrics);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
  if (BadTextArguments(text, length, size)) return FALSE;
  // Text may be null when the length is 0, so the conversion is skipped then.
  const std::u16string wide = length == 0 ? std::u16string() : kernel::Cp932ToUtf16({text, size_t(length)});
  return MeasureText(dc, wide, size);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size) {
  if (BadTextArguments(text, length, size)) return FALSE;
  return MeasureText(dc, length == 0 ? std::u16string_view() : std::u16string_view(text, size_t(length)),
                     size);
}

// Zero is a valid spacing, so failure is reported as 0x80000000 instead.
int GetTextCharacterExtra(HDC dc) {
  return Exchange(dc, 0, &gdi::TextState::characterExtra, false, static_cast<int>(0x80000000));
}

int SetTextCharacterExtra(HDC dc, int extra) {
  return Exchange(dc, extra, &gdi::TextState::characterExtra, true, static_cast<int>(0x80000000));
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return Exchange(dc, colour, &gdi::TextState::textColour, true, COLORREF(CLR_INVALID));
}

COLORREF GetTextColor(HDC dc) {
  return Exchange(dc, COLORREF(0), &gdi::TextState::textColour, false, COLORREF(CLR_INVALID));
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return Exchange(dc, colour, &gdi::TextState::backColour, true, COLORREF(CLR_INVALID));
}

COLORREF GetBkColor(HDC dc) {
  return Exchange(dc, COLORREF(0), &gdi::TextState::backColour, false, COLORREF(CLR_INVALID));
}

int SetBkMode(HDC dc, int mode) {
  // Both accepted modes are nonzero, which leaves 0 free to mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(dc, mode, &gdi::TextState::backMode, true, 0);
}

int GetBkMode(HDC dc) {
  return Exchange(dc, 0, &gdi::TextState::backMode, false, 0);
}

UINT SetTextAlign(HDC dc, UINT align) {
  return Exchange(dc, align, &gdi::TextState::align, true, UINT(0xFFFFFFFF));
}
