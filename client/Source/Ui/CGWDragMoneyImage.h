// The picture that follows the mouse while money is dragged: the money mark
// and the amount, at the mouse plus an offset.
#pragma once

#include "CGWUIDragImage.h"

#include <cstdint>
#include <string>

class CGWImageSrcManager;

class CGWDragMoneyImage : public CGWUIDragImage {
 public:
  CGWDragMoneyImage() = default;
  ~CGWDragMoneyImage() override = default;

  /* 1 */ int Draw(CGWDrawContext* ctx) override;

  static constexpr uint32_t kMoneyMarkImage = 75;

  POINT m_ptPos{0, 0};     // the mouse, screen coordinates
  POINT m_ptOffset{0, 0};  // from the mouse to the top-left corner
  uint32_t m_dwFontID = 0;
  std::u16string m_strAmount;
  uint32_t m_dwColor = 0xFFFFFFFF;
  CGWImageSrcManager* m_pImages = nullptr;  // the UI system's images, where the money mark lives
};
