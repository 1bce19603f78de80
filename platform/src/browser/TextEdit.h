// The caret and selection of the focused text field, as positions in its
// UTF-16 value. The value itself stays with the page (the game may change
// it at any time), so every operation takes it and positions are kept
// inside it. Lines of a text area end with '\n'.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace layer::browser {

class TextEdit {
 public:
  enum class Motion { Left, Right, Home, End, Up, Down };

  size_t Caret(const std::u16string& value) const;
  // The selected range, start first (empty when start equals end).
  std::pair<size_t, size_t> Selection(const std::u16string& value) const;
  std::u16string Selected(const std::u16string& value) const;
  // Moves the caret to a position; `extend` keeps the other end of the selection.
  void Place(const std::u16string& value, size_t at, bool extend);
  void Move(const std::u16string& value, Motion motion, bool extend);
  void SelectAll(const std::u16string& value);
  // Replaces the selection with the text; the caret follows it.
  void Insert(std::u16string& value, const std::u16string& text);
  // Takes the selection away, else the character before (Backspace) or after (Delete) the caret.
  void Erase(std::u16string& value, bool forward);

 private:
  size_t m_caret = 0;
  size_t m_anchor = 0;
};

// Where the line holding the position starts and ends.
std::pair<size_t, size_t> LineAround(const std::u16string& value, size_t at);

}  // namespace layer::browser
