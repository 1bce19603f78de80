/*
 * Maps between positions in a field's text and points of the page by measuring how wide the start
 * of a line is. The constructor places the text unmoved, asks PointOf for the caret and then
 * shifts the origin, so PointOf and PositionAt agree afterwards. The page and the shown text are
 * held by reference and must outlive the layout.
 */
#include "FieldLayout.h"

#include "Dom.h"
#include "TextEdit.h"

#include <algorithm>

namespace layer::browser {

namespace {
constexpr int kInset = 2;  // between the box's edge and the text
}  // namespace

FieldLayout::FieldLayout(const Page& page, size_t element, const std::u16string& shown, size_t caret)
    : m_page(page), m_shown(shown) {
  const std::optional<Rect> box = page.Box(element);
  if (!box.has_value()) return;
  m_box = *box;
  m_multiline = page.Tag(element) == "TEXTAREA";
  m_fontSize = std::max(page.FontSize(element), 1);
  m_lineHeight = std::max(page.Metrics().Metrics(m_fontSize).height, 1);
  m_left = m_box.x + kInset;
  m_top = m_multiline ? m_box.y + kInset : m_box.y + (m_box.height - m_lineHeight) / 2;
  // Moved so that the caret lies inside the box.
  const auto [x, y] = PointOf(caret);
  // With the box's right edge at 160 and the caret at 200, the text moves left by 42 and the caret
  // lands at 158.
  m_left -= std::max(0, x + kInset - m_box.Right());
  if (m_multiline) m_top -= std::max(0, y + m_lineHeight - m_box.Bottom());
}

int FieldLayout::Width(size_t from, size_t to) const {
  return to > from ? m_page.Metrics().Width(Utf8(m_shown.substr(from, to - from)), m_fontSize) : 0;
}

std::pair<int, int> FieldLayout::PointOf(size_t at) const {
  at = std::min(at, m_shown.size());
  const auto [start, end] = LineAround(m_shown, at);
  const auto line = std::count(m_shown.begin(), m_shown.begin() + static_cast<ptrdiff_t>(start), u'\n');
  return {m_left + Width(start, at), m_top + static_cast<int>(line) * m_lineHeight};
}

size_t FieldLayout::PositionAt(int x, int y) const {
  size_t start = 0;
  // Each full line height above y steps past one newline; a point below the text stays on the last
  // line.
  for (int top = m_top + m_lineHeight; m_multiline && top <= y; top += m_lineHeight) {
    const size_t next = m_shown.find(u'\n', start);
    if (next == std::u16string::npos) break;
    start = next + 1;
  }
  const size_t end = LineAround(m_shown, start).second;
  // The boundary whose edge is nearest to x: edges grow along the line.
  size_t low = start, high = end;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (m_left + Width(start, middle) < x)
      low = middle + 1;
    else
      high = middle;
  }
  // With edges at 10 and 20, x = 14 steps back to 10, while the midpoint 15 stays at 20.
  if (low > start && x - (m_left + Width(start, low - 1)) < (m_left + Width(start, low)) - x) --low;
  return low;
}

}  // namespace layer::browser
