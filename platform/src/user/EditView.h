// How the edit control lays its text out: lines apart at CR LF, tab stops
// every 32 dialog units, a margin inside the border and the scroll bar at the
// right. Used by the edit control only.
#pragma once

#include "ControlPaint.h"
#include "TextMeasure.h"

#include <string>
#include <utility>
#include <vector>

namespace user {

// Where each line of the text starts.
std::vector<size_t> LineStarts(const std::string& text);

class EditView {
 public:
  explicit EditView(HWND edit);
  RECT TextArea() const;
  // Empty without WS_VSCROLL.
  RECT ScrollBarArea() const;
  LONG LineHeight() const { return m_lineHeight; }
  int VisibleLines() const;
  // The position between characters nearest the client point, with line
  // `first` at the top; points above or below the text area take the line
  // next to it.
  size_t PositionAt(const std::string& text, int first, POINT point) const;
  // Draws the visible lines from `first`, the part from `selStart` to
  // `selEnd` highlighted.
  void Paint(HDC dc, const std::string& text, int first, size_t selStart, size_t selEnd, COLORREF ink) const;

 private:
  // The positions between the line's characters (a tab is one) with their
  // distance from the line's start.
  std::vector<std::pair<size_t, LONG>> Boundaries(std::string_view line) const;
  void PaintLine(HDC dc, std::string_view line, size_t lineStart, LONG y, size_t selStart, size_t selEnd,
                 COLORREF ink) const;

  HWND m_edit;
  TextMeasure m_measure;
  RECT m_client{};
  LONG m_lineHeight = 1;
  LONG m_tabStop = 1;
  bool m_border = false;
  bool m_scrollBar = false;
};

}  // namespace user
