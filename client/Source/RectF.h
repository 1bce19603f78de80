// Float rectangles {left, top, width, height} of the field's geometry.
#pragma once

struct t_RectF {
  float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
};

// A negative width moves the left edge by the width and makes it positive;
// the same for the height and the top.
void NormalizeRectF(t_RectF* pRect);
// *pRect grown to cover other; an empty rectangle (width and height 0)
// takes the other as it is.
void UnionRectF(t_RectF* pRect, const t_RectF& other);
