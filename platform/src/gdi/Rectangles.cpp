// Rectangles filled and framed on the pixels of a context.
#include "Brushes.h"
#include "Canvas.h"

#include <algorithm>

namespace {

// Fills the rectangle with the brush's colour; FALSE for a context with
// nothing to draw on or a brush that paints nothing.
BOOL FillWith(HDC dc, const RECT& rect, HBRUSH brush) {
  gdi::Canvas canvas;
  COLORREF colour = 0;
  if (!canvas.Open(dc) || !gdi::BrushColour(brush, colour)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  canvas.Fill(rect, colour);
  return TRUE;
}

// One-pixel lines along the chosen sides of the rectangle, the top and left
// ones in one colour, the bottom and right ones in the other.
void DrawSides(gdi::Canvas& canvas, const RECT& r, UINT sides, COLORREF topLeft, COLORREF bottomRight) {
  if (sides & BF_TOP) canvas.Fill(RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
  if (sides & BF_LEFT) canvas.Fill(RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  // Right and bottom lie just outside the rectangle, hence the - 1. These two sides come last, so
  // the corners they share with the top and left lines end up in their colour.
  if (sides & BF_BOTTOM) canvas.Fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (sides & BF_RIGHT) canvas.Fill(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Moves in only the sides that were drawn; a side left out keeps its place, and the next ring runs
// up to it.
void Shrink(RECT& rect, UINT sides) {
  if (sides & BF_LEFT) ++rect.left;
  if (sides & BF_TOP) ++rect.top;
  if (sides & BF_RIGHT) --rect.right;
  if (sides & BF_BOTTOM) --rect.bottom;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return FillWith(dc, *rect, brush);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const RECT& r = *rect;
  // An empty rectangle counts as success and is settled before the context and the brush are
  // looked at.
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // The first failing side ends the chain. The corners are filled twice, which does not show, as
  // the colour is the same.
  return FillWith(dc, RECT{r.left, r.top, r.right, r.top + 1}, brush) &&
         FillWith(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush) &&
         FillWith(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, brush) &&
         FillWith(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, brush);
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  gdi::Canvas canvas;
  if (rect == nullptr || !canvas.Open(dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Worked on as a copy; the caller's rectangle changes only with BF_ADJUST.
  RECT inner = *rect;
  const UINT sides = flags & BF_RECT;
  // The outer ring is drawn first and the inner one inside it. With both rings on all sides, a
  // rectangle of 0, 0, 10, 10 shrinks to 1, 1, 9, 9 and then to 2, 2, 8, 8.
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    const bool raised = edge & BDR_RAISEDOUTER;
    DrawSides(canvas, inner, sides, GetSysColor(raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW),
              GetSysColor(raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT));
    Shrink(inner, sides);
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    const bool raised = edge & BDR_RAISEDINNER;
    DrawSides(canvas, inner, sides, GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW),
              GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT));
    Shrink(inner, sides);
  }
  if (flags & BF_ADJUST) *rect = inner;
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  gdi::Canvas canvas;
  if (rect == nullptr || !canvas.Open(dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The clipped rectangle limits the loops, while the lines keep their places from the full one. A
  // partly visible rectangle thus gets no false edge where it is cut off.
  const RECT r = gdi::Intersect(*rect, canvas.Bounds());
  const RECT& full = *rect;
  auto dot = [&](LONG x, LONG y) {
    // Takes every second pixel by the parity of x + y, so the dots keep alternating round the
    // corners.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && ((x + y) & 1) == 0) canvas.Invert(x, y);
  };
  for (LONG x = r.left; x < r.right; ++x) {
    dot(x, full.top);
    // In a rectangle one row high the top and bottom lines coincide, and inverting the same dots
    // twice would wipe them out.
    if (full.bottom - 1 > full.top) dot(x, full.bottom - 1);
  }
  // The corners belong to the rows above, so the columns leave out the first and last row and
  // invert no dot a second time.
  for (LONG y = std::max(r.top, full.top + 1); y < std::min(r.bottom, full.bottom - 1); ++y) {
    dot(full.left, y);
    if (full.right - 1 > full.left) dot(full.right - 1, y);
  }
  return TRUE;
}
