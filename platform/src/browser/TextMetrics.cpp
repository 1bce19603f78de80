#include "TextMetrics.h"

#include <win32.h>

#include <map>

namespace layer::browser {

FontMetrics CellTextMetrics::Metrics(int pixelSize) const {
  FontMetrics metrics;
  metrics.ascent = pixelSize - pixelSize / 5;
  metrics.descent = pixelSize / 5;
  metrics.height = metrics.ascent + metrics.descent;
  metrics.xHeight = pixelSize / 2;
  return metrics;
}

int CellTextMetrics::Width(const std::string& utf8, int pixelSize) const {
  int width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80)
      width += pixelSize / 2;
    else if (c >= 0xC0)
      width += pixelSize;  // a lead byte: one character of several bytes
  }
  return width;
}

// "ＭＳ Ｐゴシック": the fonts resolve it to the installed Japanese face.
constexpr char16_t kFace[] = u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";

struct GdiTextMetrics::Fonts {
  HDC dc = CreateCompatibleDC(nullptr);
  std::map<int, HFONT> bySize;
};

GdiTextMetrics::GdiTextMetrics() : m_fonts(new Fonts) {}

GdiTextMetrics::~GdiTextMetrics() {
  DeleteDC(m_fonts->dc);
  for (const auto& [size, font] : m_fonts->bySize) DeleteObject(font);
  delete m_fonts;
}

void GdiTextMetrics::Select(int pixelSize) const {
  HFONT& font = m_fonts->bySize[pixelSize];
  if (font == nullptr)
    font = CreateFontW(-pixelSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace);
  SelectObject(m_fonts->dc, font);
}

FontMetrics GdiTextMetrics::Metrics(int pixelSize) const {
  Select(pixelSize);
  TEXTMETRICW text{};
  if (!GetTextMetricsW(m_fonts->dc, &text)) return CellTextMetrics().Metrics(pixelSize);
  FontMetrics metrics;
  metrics.ascent = text.tmAscent;
  metrics.descent = text.tmDescent;
  metrics.height = text.tmHeight;
  metrics.xHeight = text.tmAscent / 2;
  return metrics;
}

int GdiTextMetrics::Width(const std::string& utf8, int pixelSize) const {
  Select(pixelSize);
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  SIZE size{};
  if (!GetTextExtentPoint32W(m_fonts->dc, text.data(), length, &size))
    return CellTextMetrics().Width(utf8, pixelSize);
  return size.cx;
}

const TextMetrics& DefaultMetrics() {
  static const GdiTextMetrics metrics;
  return metrics;
}

}  // namespace layer::browser
