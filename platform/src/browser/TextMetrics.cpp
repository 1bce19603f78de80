/*
 * Measures text in two ways: by plain arithmetic on the pixel size, and with GDI fonts kept per
 * size in one memory context. The GDI methods share that context, so each selects its font before
 * using it. When GDI fails, measuring falls back to the arithmetic and drawing leaves the canvas
 * as it was. Drawing copies the canvas background into a bitmap, lets GDI put the glyphs on it and
 * copies the result back.
 */
#include "TextMetrics.h"

#include <win32.h>

#include <algorithm>
#include <map>

namespace layer::browser {

FontMetrics CellTextMetrics::Metrics(int pixelSize) const {
  FontMetrics metrics;
  // The ascent takes what the division drops, so the height equals the pixel size: 16 gives 13 +
  // 3.
  metrics.ascent = pixelSize - pixelSize / 5;
  metrics.descent = pixelSize / 5;
  metrics.height = metrics.ascent + metrics.descent;
  metrics.xHeight = pixelSize / 2;
  return metrics;
}

int CellTextMetrics::Width(const std::string& utf8, int pixelSize) const {
  int width = 0;
  // Unsigned, or bytes from 0x80 up could compare as negative and count as ASCII. Continuation
  // bytes add nothing: "a" and one three-byte character at size 16 make 8 + 16 = 24.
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
  // The context goes first, because a font must not be deleted while it is selected into one.
  DeleteDC(m_fonts->dc);
  for (const auto& [size, font] : m_fonts->bySize) DeleteObject(font);
  delete m_fonts;
}

void GdiTextMetrics::Select(int pixelSize) const {
  // A new size starts as null in the map. If creating the font fails it stays null, and the next
  // call tries again.
  HFONT& font = m_fonts->bySize[pixelSize];
  // The negative height asks for the em size; a positive one would mean the whole cell, with its
  // internal leading.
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
  // TEXTMETRICW has no x-height, so half the ascent stands in.
  metrics.xHeight = text.tmAscent / 2;
  return metrics;
}

namespace {

std::u16string Wide(const std::string& utf8) {
  // The first call only counts the UTF-16 units. The byte count is given, so no terminator is
  // included.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(std::max(length, 0)), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

// Copies between the canvas and a box of it (outside the canvas: white);
// only the clipped part is written back.
void CopyBox(Canvas& canvas, int x, int y, int width, int height, uint32_t* box, bool toCanvas) {
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const int cx = x + column, cy = y + row;
      const bool inside = cx >= 0 && cy >= 0 && cx < canvas.width && cy < canvas.height;
      uint32_t& pixel = box[row * width + column];
      // GDI does not maintain the top byte of a 32-bit pixel, so it is set to opaque: 0x00123456
      // is stored as 0xFF123456.
      if (toCanvas && canvas.Inside(cx, cy)) canvas.pixels[cy * canvas.width + cx] = pixel | 0xFF000000u;
      if (!toCanvas) pixel = inside ? canvas.pixels[cy * canvas.width + cx] : 0xFFFFFFFFu;
    }
}

}  // namespace

int GdiTextMetrics::Width(const std::string& utf8, int pixelSize) const {
  Select(pixelSize);
  const std::u16string text = Wide(utf8);
  SIZE size{};
  if (!GetTextExtentPoint32W(m_fonts->dc, text.data(), static_cast<int>(text.size()), &size))
    return CellTextMetrics().Width(utf8, pixelSize);
  return size.cx;
}

void GdiTextMetrics::Draw(Canvas& canvas, int x, int y, const std::string& utf8, int pixelSize, uint8_t red,
                          uint8_t green, uint8_t blue) const {
  Select(pixelSize);
  const std::u16string text = Wide(utf8);
  SIZE size{};
  if (!GetTextExtentPoint32W(m_fonts->dc, text.data(), static_cast<int>(text.size()), &size) ||
      size.cx <= 0 || size.cy <= 0)
    return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down rows, as the canvas
  info.bmiHeader.biPlanes = 1;
  // Rows of 32-bit pixels need no padding, which lets CopyBox index by row * width + column.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(m_fonts->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  HGDIOBJ previous = SelectObject(m_fonts->dc, bitmap);
  auto* box = static_cast<uint32_t*>(bits);
  // The background must be in place before the text, so that smoothed glyph edges blend with the
  // page.
  CopyBox(canvas, x, y, size.cx, size.cy, box, false);
  SetBkMode(m_fonts->dc, TRANSPARENT);
  SetTextColor(m_fonts->dc, RGB(red, green, blue));
  ExtTextOutW(m_fonts->dc, 0, 0, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  CopyBox(canvas, x, y, size.cx, size.cy, box, true);
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(m_fonts->dc, previous);
  DeleteObject(bitmap);
}

const TextMetrics& DefaultMetrics() {
  static const GdiTextMetrics metrics;
  return metrics;
}

}  // namespace layer::browser
