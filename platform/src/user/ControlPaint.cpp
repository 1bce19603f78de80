/*
 * Draws and measures labels, and paints simple shapes, with plain GDI calls. A label is cut into
 * lines and each line loses its '&' marks before it is measured or drawn; LabelSize and DrawLabel
 * share these steps, so their sizes agree. Arrows, discs and the access key's underline are built
 * from FillColour spans, which need no pen or brush. Label text relies on the font and the
 * transparent background mode that PaintControl sets before it runs the drawing.
 */
#include "ControlPaint.h"

#include "Controls.h"
#include "kernel/CodePage.h"

#include <algorithm>
#include <cmath>

namespace user {
namespace {

// A line without its '&' marks, and where the underlined character lies (npos: none).
std::string WithoutMarks(std::string_view line, UINT place, size_t& underlined) {
  underlined = std::string::npos;
  if (place & kLabelNoPrefix) return std::string(line);
  std::string shown;
  // Going byte by byte also suits double-byte text: a code page 932 trail byte is 0x40 or higher,
  // so it is never taken for '&' (0x26).
  for (size_t i = 0; i < line.size(); ++i) {
    // A '&' that ends the line marks nothing and stays. Only the first marked character is
    // underlined: "&Save && E&xit" becomes "Save & Exit" with underlined 0.
    if (line[i] == '&' && i + 1 < line.size()) {
      ++i;
      if (line[i] != '&' && underlined == std::string::npos) underlined = shown.size();
    }
    shown += line[i];
  }
  return shown;
}

// The lines are views into the text, which must outlive them. Empty text gives one empty line, and
// a final '\n' adds an empty line at the end.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    // Without the end > start test an empty line would look at the byte before it, which for the
    // first line lies outside the text.
    lines.push_back(text.substr(start, end > start && text[end - 1] == '\r' ? end - start - 1 : end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  // An empty text run with an opaque rectangle: only the background colour shows.
  SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void PaintControl(HWND control, const std::function<void(HDC)>& draw) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  // Without a context, draw is not called at all.
  if (dc == nullptr) return;
  SelectObject(dc, FontOf(control));
  SetBkMode(dc, TRANSPARENT);
  draw(dc);
  EndPaint(control, &paint);
}

LONG TextWidth(HDC dc, std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

LONG LineHeight(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return metrics.tmHeight - metrics.tmInternalLeading;
}

void FillSystem(HDC dc, const RECT& rect, int colour) {
  FillRect(dc, &rect, GetSysColorBrush(colour));
}

SIZE LabelSize(HDC dc, std::string_view label, UINT place) {
  const std::vector<std::string_view> lines = LinesOf(label);
  SIZE size{0, LineHeight(dc) * static_cast<LONG>(lines.size())};
  for (std::string_view line : lines) {
    size_t underlined = 0;
    size.cx = std::max(size.cx, TextWidth(dc, WithoutMarks(line, place, underlined)));
  }
  return size;
}

void DrawLabel(HDC dc, std::string_view label, const RECT& rect, UINT place, COLORREF colour) {
  const std::vector<std::string_view> lines = LinesOf(label);
  const LONG height = LineHeight(dc);
  // Negative when the lines are taller than the rectangle; with kLabelMiddle the block then starts
  // above the top, and clipping cuts it at both ends.
  const LONG spare = rect.bottom - rect.top - height * static_cast<LONG>(lines.size());
  LONG y = rect.top + (place & kLabelMiddle ? spare / 2 : 0);
  SetTextColor(dc, colour);
  for (std::string_view line : lines) {
    size_t underlined = 0;
    const std::string shown = WithoutMarks(line, place, underlined);
    const LONG width = TextWidth(dc, shown);
    LONG x = rect.left;
    if (place & kLabelCentre) x += (rect.right - rect.left - width) / 2;
    // Comes after the centring, so kLabelRight wins when both bits are set.
    if (place & kLabelRight) x = rect.right - width;
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &rect, shown.data(), static_cast<UINT>(shown.size()), nullptr);
    if (underlined != std::string::npos) {
      // A double-byte character is underlined across both its bytes; measuring the lead byte alone
      // would give a wrong width.
      const size_t length = kernel::IsCp932Lead(static_cast<unsigned char>(shown[underlined])) ? 2 : 1;
      const LONG left = x + TextWidth(dc, std::string_view(shown).substr(0, underlined));
      const LONG right = left + TextWidth(dc, std::string_view(shown).substr(underlined, length));
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
      // A single row of pixels just under the baseline: with y 10 and an ascent of 10 it fills row
      // 21.
      FillColour(dc, RECT{left, y + metrics.tmAscent + 1, right, y + metrics.tmAscent + 2}, colour);
    }
    y += height;
  }
}

COLORREF TextColourOf(HWND control) {
  return GetSysColor(IsWindowEnabled(control) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void DrawArrow(HDC dc, const RECT& rect, bool down, COLORREF colour) {
  // Both the number of rows and the slope: a 16 by 16 rectangle gives 4 rows, which are 7, 5, 3
  // and 1 pixels wide when pointing down.
  const LONG half = std::max<LONG>(2, std::min(rect.right - rect.left, rect.bottom - rect.top) / 4);
  const LONG centreX = (rect.left + rect.right) / 2;
  const LONG top = (rect.top + rect.bottom - half) / 2;
  for (LONG row = 0; row < half; ++row) {
    const LONG reach = down ? half - 1 - row : row;
    FillColour(dc, RECT{centreX - reach, top + row, centreX + reach + 1, top + row + 1}, colour);
  }
}

RECT Inset(const RECT& rect, LONG dx, LONG dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

void FillDisc(HDC dc, const RECT& rect, COLORREF colour) {
  const LONG side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  const double radius = side / 2.0;
  for (LONG row = 0; row < side; ++row) {
    // Measured at the middle of the pixel row, which keeps the disc symmetrical. With side 4, row
    // 0 has dy -1.5 and reach 1.32 and fills columns 1 to 2; row 1 has reach 1.94 and fills
    // columns 0 to 3.
    const double dy = row + 0.5 - radius;
    const double reach = std::sqrt(std::max(0.0, radius * radius - dy * dy));
    const LONG left = rect.left + static_cast<LONG>(std::lround(radius - reach));
    const LONG right = rect.left + static_cast<LONG>(std::lround(radius + reach));
    if (right > left) FillColour(dc, RECT{left, rect.top + row, right, rect.top + row + 1}, colour);
  }
}

}  // namespace user
