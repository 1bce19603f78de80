// The hit rules of frames sized only sideways (and dragged by every other
// point) or only vertically.
#pragma once

#include "CGWBase.h"

inline int SideSizingHit(int hit) {
  if (hit == GW_HT_RESIZE_LEFT || hit == GW_HT_RESIZE_RIGHT) return hit;
  return GW_HT_CAPTION;
}

// The hit rule of frames sized only vertically: the side edges count as
// client area and the corners as the top and bottom edges.
inline int VerticalSizingHit(int hit) {
  switch (hit) {
    case GW_HT_RESIZE_LEFT:
    case GW_HT_RESIZE_RIGHT:
      return GW_HT_CLIENT;
    case GW_HT_RESIZE_TOPLEFT:
    case GW_HT_RESIZE_TOPRIGHT:
      return GW_HT_RESIZE_TOP;
    case GW_HT_RESIZE_BOTTOMLEFT:
    case GW_HT_RESIZE_BOTTOMRIGHT:
      return GW_HT_RESIZE_BOTTOM;
    default:
      return hit;
  }
}
