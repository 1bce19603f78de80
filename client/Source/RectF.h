// Float rectangles {left, top, width, height} of the field's geometry. The
// width and height may be negative until normalised; a rectangle is empty
// when its width and height are both exactly 0.
#pragma once

struct t_RectF {
  float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
};

bool FloatRectIsEmpty(const t_RectF& rect);
// A negative width moves the left edge by the width and makes it positive;
// the same for the height and the top.
void FloatRectNormalize(t_RectF* pRect);
// The smallest rectangle holding both, from the extremes of both edges of
// each (so negative sizes count); an empty one gives the other as it is, two
// empty ones {0, 0, 0, 0}. pResult may be a or b.
void FloatRectUnion(const t_RectF& a, const t_RectF& b, t_RectF* pResult);
// The overlap of two rectangles that share more than an edge; false and
// {0, 0, 0, 0} otherwise (and when either is empty).
bool FloatRectIntersect(const t_RectF& a, const t_RectF& b, t_RectF* pResult);
