// The picture that follows the mouse while an icon is dragged: the icon, an
// optional overlay and an optional box behind it, at the mouse plus an offset.
#pragma once

#include "CGWUIDragImage.h"

#include <cstdint>

class CGWDragIconImage : public CGWUIDragImage {
 public:
  CGWDragIconImage() = default;
  ~CGWDragIconImage() override = default;

  /* 1 */ int Draw(CGWDrawContext* ctx) override;

  void Setup(const POINT* pos, const POINT* offset, uint32_t iconSet, uint32_t iconId, uint32_t overlayId,
             const SIZE* size, int count, uint32_t color, uint32_t backColor);
  void SetPosition(const POINT* pos) { m_ptPos = *pos; }

  POINT m_ptPos{0, 0};     // the mouse, screen coordinates
  POINT m_ptOffset{0, 0};  // from the mouse to the icon's top-left corner
  uint32_t m_dwIconSet = 0;
  uint32_t m_dwIconId = 0;
  uint32_t m_dwOverlayId = 0;
  SIZE m_szIcon{32, 32};
  int m_nCount = 0;  // kept for the creator, not drawn
  uint32_t m_dwColor = 0xFFFFFFFF;
  uint32_t m_dwBackColor = 0;  // alpha 0: no box
};
