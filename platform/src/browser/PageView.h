// What the user does with a shown page: the part of it in view (scrolled
// with the wheel and the keys), the focused form field with its caret and
// selection, the open list of a select, and the clicks that follow links,
// check boxes and choose options. Positions are the document window's.
#pragma once

#include "FormPainter.h"
#include "Page.h"

#include <optional>
#include <string>

namespace layer::browser {

class PageView {
 public:
  // Lays the page out at the view's width and keeps the scroll inside it.
  void Resize(Page& page, int width, int height);
  int ScrollY() const { return m_scrollY; }
  void Paint(const Page& page, Canvas& canvas) const;

  // The left button goes down: focuses a text field (caret at the point) or
  // a select (its list opens), or chooses from the open list.
  void Press(Page& page, int x, int y);
  // The mouse moves with the button down: the field's selection follows.
  void Drag(const Page& page, int x, int y);
  // The button comes up: checks a box or a radio button, or gives the link
  // to follow.
  std::optional<size_t> Release(Page& page, int x, int y);
  // A typed character for the focused field (8 takes one away); a space
  // works a focused check box or radio button.
  void Type(Page& page, char16_t c);
  // A key going down (virtual-key code); false when the page did nothing
  // with it. Tab and Shift+Tab move the focus through the form fields.
  bool Key(Page& page, unsigned key, bool shift, bool control);
  // The wheel turned by delta (WHEEL_DELTA a notch, positive away from the user).
  void Wheel(const Page& page, int delta);

 private:
  bool EditsText(const Page& page) const;
  bool FocusNext(Page& page, bool backwards);
  bool EditKey(Page& page, unsigned key, bool shift, bool control);
  bool SelectKey(Page& page, unsigned key);
  bool ScrollKey(const Page& page, unsigned key);
  void ScrollTo(const Page& page, int y);
  bool ChooseFromList(Page& page, int x, int y);
  // Checks a radio button (its group's others no longer) or turns a check box over.
  void Check(Page& page, size_t element);
  std::u16string Value(const Page& page) const;
  void SetValue(Page& page, const std::u16string& value);

  FormFocus m_focus;
  int m_scrollY = 0;
  int m_height = 0;
  bool m_dragging = false;
};

}  // namespace layer::browser
