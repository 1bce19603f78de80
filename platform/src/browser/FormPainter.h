// Draws what litehtml leaves out of form controls, over the painted page
// (which gave them their frame and background): the text of fields, text
// areas and buttons, the caret and selection of the focused field, the marks
// of check boxes and radio buttons, the chosen option of selects with their
// arrow, and the open option list of a select.
#pragma once

#include "Page.h"
#include "TextEdit.h"

#include <optional>
#include <string>

namespace layer::browser {

// The focused field and its editing state, and the select whose list is open.
struct FormFocus {
  std::optional<size_t> element;
  TextEdit edit;
  std::optional<size_t> openList;
};

class FormPainter {
 public:
  FormPainter(const Page& page, int scrollY) : m_page(page), m_scrollY(scrollY) {}

  void Paint(Canvas& canvas, const FormFocus& focus) const;

  // The text a field shows for its value (stars for a password).
  static std::u16string Shown(const Page& page, size_t element, const std::u16string& value);
  // The option chosen in a select (its first when none is), or Count().
  static size_t Chosen(const Page& page, size_t select);
  // Where row `row` of a select's open list lies in the page.
  static Rect ListRow(const Page& page, size_t select, size_t row);

 private:
  void PaintField(Canvas& canvas, size_t element, const FormFocus& focus) const;
  void PaintMark(Canvas& canvas, const Rect& box, bool radio) const;
  void PaintSelect(Canvas& canvas, size_t select, const Rect& box) const;
  void PaintList(Canvas& canvas, size_t select) const;
  void PaintLabel(Canvas canvas, const Rect& box, const std::string& text, int fontSize) const;
  Rect Shifted(Rect box) const;

  const Page& m_page;
  int m_scrollY;
};

}  // namespace layer::browser
