/*
 * Stores a window part as edges computed from position and size; part must be 0-8.
 */
#include "CGWUIObject.h"

bool CGWUIObject::SetPart(int part, int x, int y, int w, int h, bool anchorLeft, bool anchorTop,
                          bool hitEnabled) {
  m_Parts[part].Set(x, y, x + w, y + h, anchorLeft, anchorTop);
  m_Parts[part].SetHitEnabled(hitEnabled);
  return true;
}
