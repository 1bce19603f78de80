/*
 * Fills integer rectangles from a size and either a corner or a surrounding rectangle.
 */
#include "RectHelpers.h"

void CenterRectInRect(RECT* pOut, const RECT& rect, int width, int height) {
  // A width of 30 in 0 to 25 gives -5 / 2 = -2.
  pOut->left = rect.left + (rect.right - rect.left - width) / 2;
  pOut->top = rect.top + (rect.bottom - rect.top - height) / 2;
  pOut->right = pOut->left + width;
  pOut->bottom = pOut->top + height;
}

void SetRectXYWH(RECT* pRect, int x, int y, int width, int height) {
  pRect->left = x;
  pRect->top = y;
  pRect->right = x + width;
  pRect->bottom = y + height;
}
