/*
 * Splits text at CR LF, measures its lines, draws them and maps client points back to byte
 * offsets. The constructor reads the client size, font metrics and style bits once, so a view fits
 * the window only as it was then; the edit control builds a new one for each use. TextArea is the
 * rectangle that line counting, hit testing and drawing share. Hit testing and drawing also both
 * take their horizontal positions from Boundaries, so a click lands on the character drawn there.
 */
#include "EditView.h"

#include "Controls.h"
#include "ScrollBar.h"
#include "gdi/Canvas.h"
#include "kernel/CodePage.h"

#include <algorithm>

namespace user {
namespace {

constexpr LONG kBorder = 2;  // a sunken edge
constexpr LONG kMargin = 2;  // left and right of the text, inside any border
constexpr int kTabStopUnits = 32;

std::string_view LineOf(const std::string& text, const std::vector<size_t>& starts, size_t line) {
  const size_t start = starts[line];
  const size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
  return std::string_view(text).substr(start, end - start);
}

}  // namespace

// The result is never empty. Text that ends with CR LF has an empty last line, and a CR or LF
// alone does not break a line.
std::vector<size_t> LineStarts(const std::string& text) {
  std::vector<size_t> starts{0};
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    starts.push_back(at + 2);
  }
  return starts;
}

EditView::EditView(HWND edit) : m_edit(edit), m_measure(edit) {
  GetClientRect(edit, &m_client);
  // At least 1, because VisibleLines and PositionAt divide by it.
  m_lineHeight = std::max<LONG>(1, user::LineHeight(m_measure.dc()));
  // A horizontal dialog unit is a quarter of baseX: with a baseX of 8 the stops are 64 pixels
  // apart.
  m_tabStop = std::max(1, kTabStopUnits * MetricsOf(edit).baseX / 4);
  const LONG style = GetWindowLongA(edit, GWL_STYLE);
  m_border = (style & WS_BORDER) != 0;
  m_scrollBar = (style & WS_VSCROLL) != 0;
}

RECT EditView::ScrollBarArea() const {
  if (!m_scrollBar) return RECT{};
  const LONG border = m_border ? kBorder : 0;
  return RECT{std::max(m_client.left + border, m_client.right - border - ScrollBar::kWidth),
              m_client.top + border, m_client.right - border, m_client.bottom - border};
}

// Lines start at the top of the client area, or one pixel inside the border.
RECT EditView::TextArea() const {
  const LONG side = (m_border ? kBorder : 0) + kMargin;
  const LONG top = m_border ? kBorder + 1 : 0;
  // With a scroll bar the text runs right up to it; the right margin is kept only without one.
  const LONG right = m_scrollBar ? ScrollBarArea().left : m_client.right - side;
  return RECT{m_client.left + side, m_client.top + top, std::max(m_client.left + side, right),
              std::max(m_client.top + top, m_client.bottom - top)};
}

int EditView::VisibleLines() const {
  const RECT area = TextArea();
  // Counts whole lines, so an area of 50 with lines of 16 gives 3. The minimum of 1 lets paging
  // move even in a tiny control.
  return std::max(1, static_cast<int>((area.bottom - area.top) / m_lineHeight));
}

std::vector<std::pair<size_t, LONG>> EditView::Boundaries(std::string_view line) const {
  std::vector<std::pair<size_t, LONG>> boundaries{{0, 0}};
  LONG x = 0;
  for (size_t at = 0; at < line.size();) {
    // A lead byte takes the next byte with it, so no boundary falls inside a double-byte
    // character. A lead byte at the end of the line stands alone.
    const size_t length =
        kernel::IsCp932Lead(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
    // A tab goes to the next stop beyond x, even from a stop: with stops 64 apart, 0 goes to 64,
    // and both 64 and 70 go to 128.
    x = line[at] == '\t' ? (x / m_tabStop + 1) * m_tabStop
                         : x + TextWidth(m_measure.dc(), line.substr(at, length));
    at += length;
    boundaries.emplace_back(at, x);
  }
  return boundaries;
}

size_t EditView::PositionAt(const std::string& text, int first, POINT point) const {
  const std::vector<size_t> starts = LineStarts(text);
  const RECT area = TextArea();
  // Division rounds toward zero, so a point slightly above the area would count as row 0 without
  // the explicit -1.
  const LONG row = point.y < area.top ? -1 : (point.y - area.top) / m_lineHeight;
  const size_t line =
      static_cast<size_t>(std::clamp<LONG>(first + row, 0, static_cast<LONG>(starts.size()) - 1));
  const std::vector<std::pair<size_t, LONG>> boundaries = Boundaries(LineOf(text, starts, line));
  const LONG x = point.x - area.left;
  size_t best = 0;
  for (size_t i = 1; i < boundaries.size(); ++i) {
    // A character's right half belongs to the position after it. With boundaries at 0, 8 and 16,
    // an x of 5 passes the middle 4 but not 12 and gives the second position.
    const LONG middle = (boundaries[i - 1].second + boundaries[i].second) / 2;
    if (x >= middle) best = i;
  }
  return starts[line] + boundaries[best].first;
}

void EditView::Paint(HDC dc, const std::string& text, int first, size_t selStart, size_t selEnd,
                     COLORREF ink) const {
  const std::vector<size_t> starts = LineStarts(text);
  const RECT area = TextArea();
  // One row more than the full lines is drawn, for the line cut off at the bottom; PaintLine clips
  // it to the text area.
  for (int row = 0; row <= VisibleLines() && first + row < static_cast<int>(starts.size()); ++row) {
    const size_t line = static_cast<size_t>(first + row);
    PaintLine(dc, LineOf(text, starts, line), starts[line], area.top + row * m_lineHeight, selStart, selEnd,
              ink);
  }
}

// Runs of characters that share their highlight are drawn together; tabs only move the pen.
void EditView::PaintLine(HDC dc, std::string_view line, size_t lineStart, LONG y, size_t selStart,
                         size_t selEnd, COLORREF ink) const {
  const RECT area = TextArea();
  const std::vector<std::pair<size_t, LONG>> boundaries = Boundaries(line);
  auto selected = [&](size_t at) { return lineStart + at >= selStart && lineStart + at < selEnd; };
  size_t runStart = 0;
  for (size_t i = 1; i < boundaries.size(); ++i) {
    const size_t at = boundaries[i].first;
    // The end of the line is tested first, so line[at] is not read past it, and it also flushes
    // the last run. A tab is a run of its own, which can be highlighted but draws no text.
    const bool ends = at == line.size() || line[at] == '\t' || line[boundaries[runStart].first] == '\t' ||
                      selected(at) != selected(boundaries[runStart].first);
    if (!ends) continue;
    const size_t from = boundaries[runStart].first;
    const RECT cell = gdi::Intersect(
        RECT{area.left + boundaries[runStart].second, y, area.left + boundaries[i].second, y + m_lineHeight},
        area);
    const bool highlight = selected(from);
    if (highlight) FillSystem(dc, cell, COLOR_HIGHLIGHT);
    if (line[from] != '\t') {
      SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
      ExtTextOutA(dc, area.left + boundaries[runStart].second, y, ETO_CLIPPED, &area, line.data() + from,
                  static_cast<UINT>(at - from), nullptr);
    }
    runStart = i;
  }
}

}  // namespace user
