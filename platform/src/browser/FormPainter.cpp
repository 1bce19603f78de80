/*
 * Goes over the page's elements in document order and paints the visible controls, each inside its
 * own box, from the page's attributes and the focus passed in. Boxes and list rows are computed in
 * page coordinates and moved up by the scroll before drawing. Field text, selection and caret
 * share one FieldLayout, so they line up. The open option list comes last and without the select's
 * clip, because it hangs below the box over other controls.
 */
#include "FormPainter.h"

#include "Dom.h"
#include "FieldLayout.h"

#include <algorithm>

namespace layer::browser {

namespace {

constexpr int kArrowWidth = 16;
constexpr int kRowPadding = 4;

bool IsButton(const std::string& type) {
  return type == "submit" || type == "button" || type == "reset";
}

}  // namespace

// One star per UTF-16 unit keeps the length, so caret and selection positions mean the same in the
// value and in the stars.
std::u16string FormPainter::Shown(const Page& page, size_t element, const std::u16string& value) {
  return page.InputType(element) == "password" ? std::u16string(value.size(), u'*') : value;
}

size_t FormPainter::Chosen(const Page& page, size_t select) {
  const std::vector<size_t> options = page.Options(select);
  // When several options are marked, the first in document order wins.
  for (size_t option : options)
    if (page.Attribute(option, "selected").has_value()) return option;
  return options.empty() ? page.Count() : options.front();
}

Rect FormPainter::ListRow(const Page& page, size_t select, size_t row) {
  const Rect box = page.Box(select).value_or(Rect{});
  // With a font size of 13 a row is 17 high, so below a box ending at 100, row 2 starts at 100 + 1
  // + 34 = 135.
  const int height = page.FontSize(select) + kRowPadding;
  // the frame's one pixel below the select
  return {box.x - 1, box.Bottom() + 1 + static_cast<int>(row) * height, box.width + 2, height};
}

Rect FormPainter::Shifted(Rect box) const {
  box.y -= m_scrollY;
  return box;
}

void FormPainter::Paint(Canvas& canvas, const FormFocus& focus) const {
  for (size_t element = 0; element < m_page.Count(); ++element) {
    const std::string tag = m_page.Tag(element);
    const std::optional<Rect> box = m_page.Box(element);
    if (!box.has_value() || (tag != "INPUT" && tag != "TEXTAREA" && tag != "SELECT")) continue;
    Canvas inside = canvas.Clipped(Shifted(*box));
    const std::string type = m_page.InputType(element);
    if (tag == "SELECT") {
      PaintSelect(inside, element, Shifted(*box));
    } else if (tag == "INPUT" && (type == "checkbox" || type == "radio")) {
      if (m_page.Attribute(element, "checked").has_value()) PaintMark(inside, Shifted(*box), type == "radio");
    } else if (tag == "INPUT" && IsButton(type)) {
      // The fallback applies only when the attribute is absent; an empty value gives an empty
      // label.
      const std::string fallback = type == "reset" ? "Reset" : type == "submit" ? "Submit" : "";
      PaintLabel(inside, Shifted(*box), m_page.Attribute(element, "value").value_or(fallback),
                 m_page.FontSize(element));
    } else if (type != "image" && type != "file") {
      PaintField(inside, element, focus);
    }
  }
  if (focus.openList.has_value() && *focus.openList < m_page.Count()) PaintList(canvas, *focus.openList);
}

void FormPainter::PaintField(Canvas& canvas, size_t element, const FormFocus& focus) const {
  const std::u16string shown = Shown(m_page, element, Utf16(m_page.Attribute(element, "value").value_or("")));
  const bool focused = focus.element == element;
  // An unfocused field is laid out for caret 0, so it shows the start of its text.
  const FieldLayout layout(m_page, element, shown, focused ? focus.edit.Caret(shown) : 0);
  // Filled before the text is drawn, because the opaque blocks would cover it.
  if (focused) {
    // the selection, line by line; a selected line end shows as a narrow block
    const auto [start, end] = focus.edit.Selection(shown);
    // With "ab", a newline and "cd", and 1 to 4 selected, the first block covers "b" plus a third
    // of the font size for the newline; then from becomes 3 and the second block ends at position
    // 4.
    for (size_t from = start; from < end;) {
      const size_t lineEnd = LineAround(shown, from).second;
      const auto [x, y] = layout.PointOf(from);
      const int right = lineEnd < end ? layout.PointOf(lineEnd).first + layout.FontSize() / 3
                                      : layout.PointOf(end).first;
      canvas.Fill(x, y - m_scrollY, right - x, layout.LineHeight(), 0x99, 0xC9, 0xFF, 0xFF);
      from = lineEnd + 1;
    }
  }
  size_t start = 0;
  // Comparing with "or equal" gives an empty text or an empty last line its own pass; end + 1 then
  // exceeds the size and ends the loop.
  while (start <= shown.size()) {
    const size_t end = LineAround(shown, start).second;
    const auto [x, y] = layout.PointOf(start);
    m_page.Metrics().Draw(canvas, x, y - m_scrollY, Utf8(shown.substr(start, end - start)), layout.FontSize(),
                          0, 0, 0);
    start = end + 1;
  }
  if (focused) {
    const auto [x, y] = layout.PointOf(focus.edit.Caret(shown));
    canvas.Fill(x, y - m_scrollY, 1, layout.LineHeight(), 0, 0, 0, 0xFF);
  }
}

// A check mark (two strokes) or a radio button's dot.
void FormPainter::PaintMark(Canvas& canvas, const Rect& box, bool radio) const {
  const int size = std::min(box.width, box.height);
  if (radio) {
    const int r = std::max(size / 4, 1), cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) canvas.Fill(cx + dx, cy + dy, 1, 1, 0, 0, 0, 0xFF);
    return;
  }
  // down from the left third, then up to the top right
  const int left = box.x + size / 6, low = box.y + size * 5 / 6, turn = box.x + size * 2 / 5;
  for (int x = left; x <= turn; ++x) canvas.Fill(x, low - (turn - x), 2, 2, 0, 0, 0, 0xFF);
  for (int x = turn; x < box.x + size - size / 6; ++x) canvas.Fill(x, low - (x - turn) * 2, 2, 2, 0, 0, 0, 0xFF);
}

void FormPainter::PaintSelect(Canvas& canvas, size_t select, const Rect& box) const {
  const size_t chosen = Chosen(m_page, select);
  const Rect arrow{box.Right() - kArrowWidth, box.y, kArrowWidth, box.height};
  // The label's box has width 0, which makes PaintLabel start at its left edge; the clip keeps
  // long text off the arrow.
  if (chosen < m_page.Count())
    PaintLabel(canvas.Clipped({box.x, box.y, box.width - kArrowWidth, box.height}),
               {box.x + 2, box.y, 0, box.height}, m_page.Text(chosen), m_page.FontSize(select));
  canvas.Fill(arrow.x, arrow.y, arrow.width, arrow.height, 0xE1, 0xE1, 0xE1, 0xFF);
  // a triangle pointing down
  for (int row = 0; row < 4; ++row)
    canvas.Fill(arrow.x + 4 + row, arrow.y + arrow.height / 2 - 2 + row, 8 - 2 * row, 1, 0, 0, 0, 0xFF);
}

void FormPainter::PaintList(Canvas& canvas, size_t select) const {
  const std::vector<size_t> options = m_page.Options(select);
  const size_t chosen = Chosen(m_page, select);
  for (size_t row = 0; row < options.size(); ++row) {
    const Rect place = Shifted(ListRow(m_page, select, row));
    const bool current = options[row] == chosen;
    canvas.Fill(place.x, place.y, place.width, place.height, current ? 0x33 : 0xFF, current ? 0x99 : 0xFF,
                0xFF, 0xFF);
    canvas.Fill(place.x, place.y, 1, place.height, 0x7A, 0x7A, 0x7A, 0xFF);
    canvas.Fill(place.Right() - 1, place.y, 1, place.height, 0x7A, 0x7A, 0x7A, 0xFF);
    PaintLabel(canvas.Clipped(place), {place.x + 3, place.y, 0, place.height}, m_page.Text(options[row]),
               m_page.FontSize(select));
  }
  if (!options.empty()) {
    // The closing line lies inside the last row, so it has to follow that row's fill.
    const Rect last = Shifted(ListRow(m_page, select, options.size() - 1));
    canvas.Fill(last.x, last.Bottom() - 1, last.width, 1, 0x7A, 0x7A, 0x7A, 0xFF);
  }
}

// Text centred in the box, or from its left edge when the box has no width.
void FormPainter::PaintLabel(Canvas canvas, const Rect& box, const std::string& text, int fontSize) const {
  const TextMetrics& metrics = m_page.Metrics();
  const int width = metrics.Width(text, fontSize);
  // Text wider than the box gives a negative offset and sticks out equally on both sides, for the
  // canvas's clip to cut.
  const int x = box.width > 0 ? box.x + (box.width - width) / 2 : box.x;
  metrics.Draw(canvas, x, box.y + (box.height - metrics.Metrics(fontSize).height) / 2, text, fontSize, 0, 0, 0);
}

}  // namespace layer::browser
