/*
 * Splits a message into lines, then measures the box those lines fill once wrapped. The measuring
 * asks the font again and again how many characters fit, adding one row height per turn and
 * keeping the widest row.
 */
#include "TextLines.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>

void SplitTextLines(std::vector<std::u16string>& lines, const char16_t* pszText, int32_t nLength) {
  lines.clear();
  if (!pszText) return;
  size_t end = 0;
  while ((nLength < 0 || end < static_cast<size_t>(nLength)) && pszText[end] != 0) ++end;
  size_t start = 0;
  for (size_t i = 0; i < end; ++i) {
    if (pszText[i] == u'\n') {
      lines.emplace_back(pszText + start, i - start);
      // For "a\r\nb" the CR at index 1 closes "a", start moves to 3 and the LF is stepped over, so
      // it does not end a second, empty line.
      start = i + 1;
    } else if (pszText[i] == u'\r' && i + 1 < end && pszText[i + 1] == u'\n') {
      lines.emplace_back(pszText + start, i - start);
      start = i + 2;
      ++i;
    }
  }
  if (start < end) lines.emplace_back(pszText + start, end - start);
}

void MeasureWrappedText(const char16_t* pszText, int32_t nLength, int32_t nFontId, int32_t nStyle,
                        int32_t nWrapWidth, int32_t* pWidth, int32_t* pHeight) {
  if (pWidth) *pWidth = 0;
  if (pHeight) *pHeight = 0;
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  qvk::CNFont* font = game && game->m_pFontMan ? game->m_pFontMan->GetFont(nFontId) : nullptr;
  if (!font) return;
  std::vector<std::u16string> lines;
  SplitTextLines(lines, pszText, nLength);
  int32_t width = 0, height = 0;
  for (const std::u16string& line : lines) {
    const auto length = static_cast<int32_t>(line.size());
    int32_t at = 0;
    // Each turn measures one row from at onward: a line of 10 characters that fits 4 at a time
    // gives rows of 4, 4 and 2. A negative count ends the line without adding a row. Without the
    // minimum of one character, a width too narrow for any would never advance.
    for (int32_t n = font->CountFitW(nWrapWidth, line.c_str(), length, nStyle); n >= 0;
         n = font->CountFitW(nWrapWidth, line.c_str() + at, length - at, nStyle)) {
      n = std::max(n, 1);  // a row takes one character even when it is too wide
      int32_t w = 0;
      font->GetTextExtentW(line.c_str() + at, n, nStyle, &w, nullptr);
      at += n;
      height += font->GetPixelHeight();
      width = std::max(width, w);
      if (at >= length) break;
    }
  }
  if (pWidth) *pWidth = width;
  if (pHeight) *pHeight = height;
}
