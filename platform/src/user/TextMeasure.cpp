/*
 * Keeps a memory context with a control's font for an object's lifetime.
 */
#include "TextMeasure.h"

#include "Controls.h"

namespace user {

TextMeasure::TextMeasure(HWND control) : m_dc(CreateCompatibleDC(nullptr)) {
  SelectObject(m_dc, FontOf(control));
}

TextMeasure::~TextMeasure() {
  DeleteDC(m_dc);
}

}  // namespace user
