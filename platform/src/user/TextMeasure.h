// A context that measures a control's text in the control's font.
#pragma once

#include <win32.h>

namespace user {

// The control's font selected into a context that only measures.
class TextMeasure {
 public:
  explicit TextMeasure(HWND control);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
};

}  // namespace user
