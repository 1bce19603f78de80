// Where the text of a text field or text area lies in the laid-out page:
// its lines from the box's top left, moved so that the caret stays in view.
// Painting and mouse positions both go through it.
#pragma once

#include "Page.h"

#include <string>
#include <utility>

namespace layer::browser {

class FieldLayout {
 public:
  // `shown` is the text as drawn (a password's stars); `caret` a position in it.
  FieldLayout(const Page& page, size_t element, const std::u16string& shown, size_t caret);

  bool Shown() const { return m_box.width > 0 && m_box.height > 0; }
  const Rect& Box() const { return m_box; }
  int FontSize() const { return m_fontSize; }
  int LineHeight() const { return m_lineHeight; }
  // The left edge of the position's character and the top of its line, in the page.
  std::pair<int, int> PointOf(size_t at) const;
  // The position nearest to a point of the page.
  size_t PositionAt(int x, int y) const;

 private:
  int Width(size_t from, size_t to) const;

  const Page& m_page;
  const std::u16string& m_shown;
  Rect m_box;
  bool m_multiline = false;
  int m_fontSize = 13;
  int m_lineHeight = 16;
  int m_left = 0;
  int m_top = 0;
};

}  // namespace layer::browser
