// The picture of a dragged tab: a frame the size of the strip at the mouse,
// and a thicker one where the tab sits in it.
#pragma once

#include "CGWUIDragImage.h"

#include <string>

class CGWDragTabImage : public CGWUIDragImage {
 public:
  CGWDragTabImage() = default;
  ~CGWDragTabImage() override = default;

  /* 1 */ int Draw(CGWDrawContext* ctx) override;

  std::u16string m_strText;
  POINT m_ptPos{0, 0};  // screen
  RECT m_rcStrip{0, 0, 0, 0};
  RECT m_rcTab{0, 0, 0, 0};
  bool m_bVisible = false;
};
