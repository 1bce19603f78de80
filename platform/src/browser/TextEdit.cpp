/*
 * Turns caret moves, typing and deletion into offsets in a string that the caller owns. The caret
 * and the anchor are the two ends of the selection, and reads clamp both to the string passed in,
 * because it may have shrunk since the last call. Edits change the string first and then set the
 * caret through Place, which clamps against the new length.
 */
#include "TextEdit.h"

#include <algorithm>

namespace layer::browser {

namespace {

bool IsTrail(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// One character back or on, a surrogate pair counting as one.
size_t Before(const std::u16string& value, size_t at) {
  if (at == 0) return 0;
  // With one letter and then a surrogate pair, three units in all, Before(3) gives 1 and After(1)
  // gives 3.
  return at >= 2 && IsTrail(value[at - 1]) ? at - 2 : at - 1;
}

size_t After(const std::u16string& value, size_t at) {
  if (at >= value.size()) return value.size();
  return at + 1 < value.size() && IsTrail(value[at + 1]) ? at + 2 : at + 1;
}

// The same column on the line before or after, cut to that line's length.
size_t OtherLine(const std::u16string& value, size_t at, bool down) {
  const auto [start, end] = LineAround(value, at);
  // There is no line to go to below the last or above the first, so the position stays.
  if (down ? end >= value.size() : start == 0) return at;
  // `end` is the index of the newline, so the next line starts one past it, while `start - 1` is
  // the newline that closes the line before.
  const auto [otherStart, otherEnd] = LineAround(value, down ? end + 1 : start - 1);
  // In "abcd\nef", going down from 3 gives min(5 + 3, 7) = 7. The column is not remembered: going
  // up again lands on 2.
  return std::min(otherStart + (at - start), otherEnd);
}

}  // namespace

std::pair<size_t, size_t> LineAround(const std::u16string& value, size_t at) {
  at = std::min(at, value.size());
  // The search starts before `at`, so a newline at `at` ends this line. At 0 the subtraction would
  // wrap and search the whole text.
  const size_t previous = at == 0 ? std::u16string::npos : value.rfind(u'\n', at - 1);
  const size_t start = previous == std::u16string::npos ? 0 : previous + 1;
  const size_t end = value.find(u'\n', at);
  return {start, end == std::u16string::npos ? value.size() : end};
}

size_t TextEdit::Caret(const std::u16string& value) const {
  return std::min(m_caret, value.size());
}

std::pair<size_t, size_t> TextEdit::Selection(const std::u16string& value) const {
  const size_t caret = Caret(value), anchor = std::min(m_anchor, value.size());
  return {std::min(caret, anchor), std::max(caret, anchor)};
}

std::u16string TextEdit::Selected(const std::u16string& value) const {
  const auto [start, end] = Selection(value);
  return value.substr(start, end - start);
}

void TextEdit::Place(const std::u16string& value, size_t at, bool extend) {
  m_caret = std::min(at, value.size());
  if (!extend) m_anchor = m_caret;
}

void TextEdit::Move(const std::u16string& value, Motion motion, bool extend) {
  const size_t caret = Caret(value);
  const auto [start, end] = Selection(value);
  // With a selection of 2 to 5 and no extending, Left goes to 2 and Right to 5, not a character
  // further.
  const bool collapse = !extend && start != end;
  switch (motion) {
    case Motion::Left:
      return Place(value, collapse ? start : Before(value, caret), extend);
    case Motion::Right:
      return Place(value, collapse ? end : After(value, caret), extend);
    case Motion::Home:
      return Place(value, LineAround(value, caret).first, extend);
    case Motion::End:
      return Place(value, LineAround(value, caret).second, extend);
    case Motion::Up:
    case Motion::Down:
      return Place(value, OtherLine(value, caret, motion == Motion::Down), extend);
  }
}

void TextEdit::SelectAll(const std::u16string& value) {
  m_anchor = 0;
  m_caret = value.size();
}

void TextEdit::Insert(std::u16string& value, const std::u16string& text) {
  const auto [start, end] = Selection(value);
  value.replace(start, end - start, text);
  Place(value, start + text.size(), false);
}

void TextEdit::Erase(std::u16string& value, bool forward) {
  auto [start, end] = Selection(value);
  if (start == end) {
    // Without a selection the range grows by one character; at the edge of the text it stays empty
    // and nothing is erased.
    start = forward ? start : Before(value, start);
    end = forward ? After(value, end) : end;
  }
  value.erase(start, end - start);
  Place(value, start, false);
}

}  // namespace layer::browser
