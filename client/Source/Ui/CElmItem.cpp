/*
 * Holds a piece of text with its font and colour, and measures, wraps and draws it. WalkLines
 * breaks the lines for both counting and drawing. After a text change CountWrappedLines must run
 * before DrawWrapped, because it measures the width that decides whether lines are broken.
 */
#include "CElmItem.h"

#include "CGWFonts.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

#include <algorithm>

// The measured width is not copied, so a copy needs its own CountWrappedLines call.
CElmItem::CElmItem(const CElmItem& other)
    : m_dwWord1(other.m_dwWord1),
      m_dwWord2(other.m_dwWord2),
      m_dwWord3(other.m_dwWord3),
      m_dwWord4(other.m_dwWord4),
      m_nFontID(other.m_nFontID),
      m_dwColor(other.m_dwColor),
      m_nIndex(other.m_nIndex),
      m_tCreated(other.m_tCreated),
      m_strText(other.m_strText) {}

void CElmItem::SetText(const char16_t* text, uint32_t color) {
  SetText(text);
  m_dwColor = color;
}

void CElmItem::SetText(const char16_t* text) {
  m_strText = text != nullptr ? text : u"";
  // With -1, WalkLines takes each newline-separated piece as one line.
  m_nTextWidth = -1;
}

bool CElmItem::SetIndex(int index) {
  m_nTextWidth = -1;
  // The index can be set only while it is -1; later calls keep the first value.
  if (m_nIndex != -1) return false;
  m_nIndex = index;
  return true;
}

int CElmItem::CountLines() {
  return static_cast<int>(std::count(m_strText.begin(), m_strText.end(), u'\n'));
}

int CElmItem::MeasureWidth(const char16_t* text) {
  qvk::CNFont* font = GWFontOf(m_nFontID);
  if (font == nullptr || text == nullptr) return 0;
  int width = 0;
  font->GetTextExtentW(text, -1, 0, &width, nullptr);
  return width;
}

int CElmItem::WalkLines(qvk::CNFont* font, int width, const std::function<void(size_t, int)>& line) const {
  int lines = 0;
  size_t start = 0;
  while (start <= m_strText.size()) {
    // The last piece has no newline, so min turns npos into the text's size and the loop then
    // ends.
    const size_t end = std::min(m_strText.find(u'\n', start), m_strText.size());
    // An empty piece takes no line; a character wider than the box still takes one.
    for (size_t at = start; at < end;) {
      const int rest = static_cast<int>(end - at);
      const int fit = font->CountFitW(width, m_strText.c_str() + at, rest, 0);
      // At least one character is taken, so the loop advances even when nothing fits. Ten
      // characters with four fitting give 4, 4 and 2.
      const int n = m_nTextWidth <= width ? rest : std::clamp(fit, 1, rest);
      line(at, m_nTextWidth <= width ? std::min(fit, rest) : n);
      at += size_t(n);
      ++lines;
    }
    start = end + 1;
  }
  return lines;
}

int CElmItem::CountWrappedLines(const RECT* box) {
  qvk::CNFont* font = GWFontOf(m_nFontID);
  if (font == nullptr || box == nullptr) return 0;
  m_nTextWidth = MeasureWidth(m_strText.c_str());
  return WalkLines(font, box->right - box->left, [](size_t, int) {});
}

int CElmItem::DrawWrapped(CGWDrawContext* ctx, const RECT* box) {
  qvk::CNFont* font = GWFontOf(m_nFontID);
  if (font == nullptr || box == nullptr || ctx == nullptr) return 0;
  const int fh = font->GetPixelHeight();
  int row = 0;
  return WalkLines(font, box->right - box->left, [&](size_t at, int count) {
    if (count > 0)
      font->DrawTextW(ctx->m_pd3dDevice, box->left, box->top + row * fh, nullptr, m_strText.c_str() + at,
                      count, m_dwColor);
    ++row;
  });
}
