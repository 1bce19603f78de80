/*
 * Turns mouse, wheel and key input into scrolling, focus changes and new form values. The values
 * live in the page; the view keeps only the scroll position, the drag state and m_focus, which
 * painting hands to FormPainter. Points arrive relative to the window and get m_scrollY added
 * before they are compared with the laid-out page. An edit reads the field's value, lets
 * m_focus.edit change it and writes it back. Resize has to come before scrolling, because it sets
 * the height that limits the scroll.
 */
#include "PageView.h"

#include "Dom.h"
#include "FieldClipboard.h"
#include "FieldLayout.h"

#include <win32.h>

#include <algorithm>

namespace layer::browser {

namespace {

constexpr int kLine = 20;  // pixels an arrow key or a wheel line scrolls
constexpr int kWheelLines = 3;
constexpr char16_t kBackspace = 8;

// Lists the input types that take no text, so an unknown type such as "email" counts as a text
// field. The plain comparisons rely on InputType giving lower case.
bool IsTextField(const Page& page, size_t element) {
  const std::string tag = page.Tag(element);
  if (tag == "TEXTAREA") return true;
  if (tag != "INPUT") return false;
  const std::string type = page.InputType(element);
  return type != "checkbox" && type != "radio" && type != "submit" && type != "button" && type != "reset" &&
         type != "hidden" && type != "image" && type != "file";
}

// What a single-line field keeps of pasted text: its first line.
std::u16string PastedFor(bool multiline, std::u16string text) {
  std::u16string kept;
  for (char16_t c : text) {
    // Dropping the carriage return leaves "\n" as the one line break: "ab\r\ncd" becomes "ab\ncd"
    // in a text area and "ab" in a single-line field.
    if (c == u'\r') continue;
    if (c == u'\n' && !multiline) break;
    kept += c;
  }
  return kept;
}

}  // namespace

void PageView::Resize(Page& page, int width, int height) {
  // The layout comes first, since the scroll limit depends on the new page height.
  page.Layout(width);
  m_height = height;
  ScrollTo(page, m_scrollY);
}

void PageView::ScrollTo(const Page& page, int y) {
  // A page of 1000 pixels in a view of 600 scrolls from 0 to 400. For a page shorter than the view
  // the inner max keeps the upper bound at 0, as std::clamp needs bounds in order.
  m_scrollY = std::clamp(y, 0, std::max(0, page.Height() - m_height));
}

void PageView::Paint(const Page& page, Canvas& canvas) const {
  page.Paint(canvas, m_scrollY);
  // Fields go over the painted page, at the same scroll.
  FormPainter(page, m_scrollY).Paint(canvas, m_focus);
}

bool PageView::EditsText(const Page& page) const {
  // The page is passed in anew on each call, so the remembered index is checked against its count
  // before use.
  return m_focus.element.has_value() && *m_focus.element < page.Count() && IsTextField(page, *m_focus.element);
}

// The text as the field shows it, used to place the caret and to select all. Type and EditKey read
// the attribute itself, because they write the result back. The focus must be set.
std::u16string PageView::Value(const Page& page) const {
  return FormPainter::Shown(page, *m_focus.element, Utf16(page.Attribute(*m_focus.element, "value").value_or("")));
}

void PageView::SetValue(Page& page, const std::u16string& value) {
  page.SetAttribute(*m_focus.element, "value", Utf8(value));
}

void PageView::Press(Page& page, int x, int y) {
  // An open list can lie over other elements, so it gets the press first and a hit leaves the
  // focus alone.
  if (ChooseFromList(page, x, y)) return;
  // Remembered before the reset, so that a press on a select whose list was open closes it and
  // does not open it again.
  const std::optional<size_t> wasOpen = m_focus.openList;
  m_focus.openList.reset();
  m_focus.element = page.ActiveAt(x, y + m_scrollY);
  // A press on empty space takes the focus away.
  if (!m_focus.element.has_value()) return;
  if (page.Tag(*m_focus.element) == "SELECT") {
    if (wasOpen != m_focus.element) m_focus.openList = m_focus.element;
  } else if (IsTextField(page, *m_focus.element)) {
    const std::u16string shown = Value(page);
    FieldLayout layout(page, *m_focus.element, shown, m_focus.edit.Caret(shown));
    m_focus.edit.Place(shown, layout.PositionAt(x, y + m_scrollY), false);
    // Set for text fields alone; moves after a press elsewhere select nothing.
    m_dragging = true;
  }
}

bool PageView::ChooseFromList(Page& page, int x, int y) {
  if (!m_focus.openList.has_value() || *m_focus.openList >= page.Count()) return false;
  const std::vector<size_t> options = page.Options(*m_focus.openList);
  for (size_t row = 0; row < options.size(); ++row) {
    if (!FormPainter::ListRow(page, *m_focus.openList, row).Contains(x, y + m_scrollY)) continue;
    page.Choose(options[row]);
    // The focus stays on the select, so the arrow keys go on changing its choice.
    m_focus.openList.reset();
    return true;
  }
  return false;
}

// Tab goes through the shown fields in page order, round to the first; a
// text field gets all of its text selected.
bool PageView::FocusNext(Page& page, bool backwards) {
  std::vector<size_t> fields;
  for (size_t element = 0; element < page.Count(); ++element) {
    const std::string tag = page.Tag(element);
    if ((tag == "INPUT" || tag == "TEXTAREA" || tag == "SELECT") && page.Box(element).has_value())
      fields.push_back(element);
  }
  // Makes Key report Tab as unused.
  if (fields.empty()) return false;
  auto at = m_focus.element.has_value() ? std::find(fields.begin(), fields.end(), *m_focus.element) : fields.end();
  // The focus may be missing or on something outside the list, such as a link; Tab then starts at
  // the first field and Shift+Tab at the last. Otherwise, with fields 4, 9 and 12, Tab goes from
  // 12 to 4 and Shift+Tab from 4 to 12.
  if (at == fields.end())
    at = backwards ? fields.end() - 1 : fields.begin();
  else if (backwards)
    at = at == fields.begin() ? fields.end() - 1 : at - 1;
  else
    at = at + 1 == fields.end() ? fields.begin() : at + 1;
  m_focus.element = *at;
  m_focus.openList.reset();
  if (IsTextField(page, *at)) m_focus.edit.SelectAll(Value(page));
  return true;
}

void PageView::Drag(const Page& page, int x, int y) {
  // Tab can move the focus to a check box while the button is held, so the field is tested again.
  if (!m_dragging || !EditsText(page)) return;
  const std::u16string shown = Value(page);
  FieldLayout layout(page, *m_focus.element, shown, m_focus.edit.Caret(shown));
  m_focus.edit.Place(shown, layout.PositionAt(x, y + m_scrollY), true);
}

std::optional<size_t> PageView::Release(Page& page, int x, int y) {
  // Comes before the early returns, so the drag ends wherever the button is let go.
  m_dragging = false;
  const std::optional<size_t> element = page.ActiveAt(x, y + m_scrollY);
  if (!element.has_value()) return std::nullopt;
  if (page.Tag(*element) == "A") return element;
  // Check leaves other types untouched, so no test is needed here.
  Check(page, *element);
  return std::nullopt;
}

void PageView::Check(Page& page, size_t element) {
  const std::string type = page.InputType(element);
  if (type == "checkbox") {
    // Having the attribute is what counts, not its value; unchecking therefore removes it.
    const bool checked = page.Attribute(element, "checked").has_value();
    page.SetAttribute(element, "checked", checked ? std::nullopt : std::optional<std::string>("checked"));
  } else if (type == "radio") {
    const std::optional<std::string> group = page.Attribute(element, "name");
    // Clears the whole group, this button included, so its own mark must be set afterwards. A
    // button without a name has no group and the loop does not run.
    for (size_t other = 0; other < page.Count() && group.has_value(); ++other)
      if (page.InputType(other) == "radio" && page.Attribute(other, "name") == group)
        page.SetAttribute(other, "checked", std::nullopt);
    page.SetAttribute(element, "checked", std::string("checked"));
  }
}

void PageView::Type(Page& page, char16_t c) {
  // Space works a focused check box or radio button as a click does.
  if (c == u' ' && m_focus.element.has_value() && *m_focus.element < page.Count() &&
      page.Tag(*m_focus.element) == "INPUT")
    Check(page, *m_focus.element);
  // In a text input a space passes Check without effect and is inserted below.
  if (!EditsText(page)) return;
  const bool multiline = page.Tag(*m_focus.element) == "TEXTAREA";
  std::u16string value = Utf16(page.Attribute(*m_focus.element, "value").value_or(""));
  if (c == kBackspace) {
    m_focus.edit.Erase(value, false);
  } else if (c == u'\r' || c == u'\n') {
    if (!multiline) return;
    m_focus.edit.Insert(value, u"\n");
  } else if (c >= u' ') {
    m_focus.edit.Insert(value, std::u16string(1, c));
  } else {
    // Other control characters are dropped; Ctrl+A, for one, also arrives as character 1 after Key
    // has handled it.
    return;
  }
  SetValue(page, value);
}

bool PageView::Key(Page& page, unsigned key, bool shift, bool control) {
  if (key == VK_TAB) return FocusNext(page, shift);
  // Each step passes on what it does not use: Up moves the caret in a text area, changes the
  // choice in a select, and otherwise scrolls the page.
  if (EditsText(page) && EditKey(page, key, shift, control)) return true;
  if (SelectKey(page, key)) return true;
  return ScrollKey(page, key);
}

// Needs a focused text field, which Key checks first. Returns true when the key was used.
bool PageView::EditKey(Page& page, unsigned key, bool shift, bool control) {
  const bool multiline = page.Tag(*m_focus.element) == "TEXTAREA";
  std::u16string value = Utf16(page.Attribute(*m_focus.element, "value").value_or(""));
  const bool password = page.InputType(*m_focus.element) == "password";
  if (control && key == 'A') {
    m_focus.edit.SelectAll(value);
  } else if (control && (key == 'C' || key == 'X')) {
    if (!password) CopyText(m_focus.edit.Selected(value));  // a password is never copied out
    // On a password Ctrl+X changes nothing, yet still counts as used.
    if (key == 'X' && !password) {
      m_focus.edit.Erase(value, false);
      SetValue(page, value);
    }
  } else if (control && key == 'V') {
    m_focus.edit.Insert(value, PastedFor(multiline, PasteText()));
    SetValue(page, value);
  } else if (key == VK_DELETE) {
    m_focus.edit.Erase(value, true);
    SetValue(page, value);
  } else {
    using Motion = TextEdit::Motion;
    // Up and Down have no motion in a single-line field, so they are left for scrolling.
    const std::optional<Motion> motion = key == VK_LEFT                ? Motion::Left
                                         : key == VK_RIGHT             ? Motion::Right
                                         : key == VK_HOME              ? Motion::Home
                                         : key == VK_END               ? Motion::End
                                         : key == VK_UP && multiline   ? Motion::Up
                                         : key == VK_DOWN && multiline ? Motion::Down
                                                                       : std::optional<Motion>();
    if (!motion.has_value()) return false;
    // Moves only the caret or selection, so nothing is written back.
    m_focus.edit.Move(value, *motion, shift);
  }
  return true;
}

bool PageView::SelectKey(Page& page, unsigned key) {
  if (!m_focus.element.has_value() || *m_focus.element >= page.Count() || page.Tag(*m_focus.element) != "SELECT")
    return false;
  if (key == VK_RETURN || key == VK_ESCAPE) {
    // Arrow keys choose at once, so Escape closes the list but keeps the choice, just as Enter
    // does.
    m_focus.openList.reset();
    return true;
  }
  if (key != VK_UP && key != VK_DOWN) return false;
  const std::vector<size_t> options = page.Options(*m_focus.element);
  const auto at = std::find(options.begin(), options.end(), FormPainter::Chosen(page, *m_focus.element));
  // With nothing to start from the key is still used up, so the page does not scroll.
  if (at == options.end()) return true;
  // Stops at the first and last option, unlike Tab, which goes round.
  if (key == VK_UP && at != options.begin()) page.Choose(*(at - 1));
  if (key == VK_DOWN && at + 1 != options.end()) page.Choose(*(at + 1));
  return true;
}

bool PageView::ScrollKey(const Page& page, unsigned key) {
  switch (key) {
    case VK_UP:
      ScrollTo(page, m_scrollY - kLine);
      return true;
    case VK_DOWN:
      ScrollTo(page, m_scrollY + kLine);
      return true;
    case VK_PRIOR:
      // A view of 600 moves by 580, keeping one line in sight; in a very low view the step is
      // still 20.
      ScrollTo(page, m_scrollY - std::max(m_height - kLine, kLine));
      return true;
    case VK_NEXT:
      ScrollTo(page, m_scrollY + std::max(m_height - kLine, kLine));
      return true;
    case VK_HOME:
      ScrollTo(page, 0);
      return true;
    case VK_END:
      // Aims past the last position and lets ScrollTo bring it back.
      ScrollTo(page, page.Height());
      return true;
    default:
      return false;
  }
}

void PageView::Wheel(const Page& page, int delta) {
  // Turning away from the user scrolls up. A notch of 120 moves 60 pixels; multiplying before
  // dividing lets a quarter notch of 30 still move 15.
  ScrollTo(page, m_scrollY - delta * kWheelLines * kLine / WHEEL_DELTA);
}

}  // namespace layer::browser

