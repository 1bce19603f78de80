// One laid-out piece of a guide text: a character or an inline image, with
// its box relative to the text's origin.
#pragma once

#include "Ui/CGWTexture.h"

#include <win32.h>

#include <cstdint>
#include <memory>

class CVimmickTextData {
 public:
  virtual ~CVimmickTextData() = default;

  RECT m_Rect{0, 0, 0, 0};
  uint32_t m_dwColor = 0;
  uint32_t m_dwFontId = 7;
  char16_t m_Char[2] = {0, 0};  // the character as a one-character string; 0 for an image
  bool m_bUnderline = false;
  // The image of an image piece (copies share it), and its source rectangle.
  std::shared_ptr<CGWTexture> m_pImage;
  RECT m_Src{0, 0, 0, 0};
};
