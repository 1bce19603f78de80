// The hit rule of frames that are sized only sideways and dragged by every
// other point.
#pragma once

#include "CGWBase.h"

inline int SideSizingHit(int hit) {
  if (hit == GW_HT_RESIZE_LEFT || hit == GW_HT_RESIZE_RIGHT) return hit;
  return GW_HT_CAPTION;
}
