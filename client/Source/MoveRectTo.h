// Moving a rectangle without resizing it.
#pragma once

#include <win32.h>

// The rectangle's top-left corner goes to (x, y); width and height stay.
inline void MoveRectTo(RECT& rc, int x, int y) {
  rc = {x, y, x + (rc.right - rc.left), y + (rc.bottom - rc.top)};
}
