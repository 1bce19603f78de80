// The box of a check box or a radio button: image 144 of the control's image
// source with an image over it, and the caption beside it.
#pragma once

#include "CGWBase.h"

class CGWCheckMark {
 public:
  static constexpr uint32_t kOff = 144;

  // Image 144's own size, or a square of the font height without it.
  static SIZE BoxSize(CGWBase* ctrl);
  // Image 144 at the client's top-left corner with the overlay (0: none) over it, then the whole
  // caption 4 pixels right of the box, centred on its height, clipped to the visible client rectangle.
  static void Draw(CGWDrawContext* ctx, CGWBase* ctrl, uint32_t overlay, uint32_t colour);
};
