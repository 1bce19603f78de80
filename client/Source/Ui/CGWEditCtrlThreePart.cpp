// The strip and frame drawing helpers of the edit control's class, shared by
// the controls that draw three-part bars and nine-part boxes.
#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"

#include <iterator>
#include <utility>

void CGWEditCtrl::DrawThreePart(CGWDrawContext* ctx, const RECT* rect, CGWImageSrcManager* images,
                                const CGWThreePartIDs* ids) {
  if (ctx == nullptr || rect == nullptr || images == nullptr) return;
  // Copied by value, so a null ids falls back to the structure's defaults and the caller's set is
  // left alone.
  const CGWThreePartIDs parts = ids != nullptr ? *ids : CGWThreePartIDs{};
  const CGWImageInfo* left = images->GetImageInfo(parts.m_nLeft);
  if (left == nullptr) return;
  const SIZE lsz = left->SourceSize();
  const RECT l{rect->left, rect->top, rect->left + lsz.cx, rect->top + lsz.cy};
  images->DrawImage(ctx, parts.m_nLeft, &l, nullptr);
  const CGWImageInfo* right = images->GetImageInfo(parts.m_nRight);
  if (right == nullptr) return;
  const SIZE rsz = right->SourceSize();
  const RECT r{rect->right - rsz.cx, rect->top, rect->right, rect->top + rsz.cy};
  images->DrawImage(ctx, parts.m_nRight, &r, nullptr);
  const CGWImageInfo* centre = images->GetImageInfo(parts.m_nCenter);
  // What the caps leave over: a bar 100 wide with caps of 10 and 12 has 78 for the centre, drawn
  // from 10 to 88. When the caps meet or overlap, the centre is left out.
  const LONG width = (rect->right - rect->left) - lsz.cx - rsz.cx;
  if (centre == nullptr || width <= 0) return;
  const RECT c{l.right, rect->top, l.right + width, rect->top + centre->SourceSize().cy};
  images->DrawImage(ctx, parts.m_nCenter, &c, nullptr);
}

void CGWEditCtrl::DrawNinePart(CGWDrawContext* ctx, const RECT* rect, CGWImageSrcManager* images,
                               const CGWNinePartIDs* ids, bool grip) {
  if (ctx == nullptr || rect == nullptr || images == nullptr) return;
  const CGWNinePartIDs p = ids != nullptr ? *ids : CGWNinePartIDs{};
  const uint32_t corner = grip ? p.m_nBottomRight : p.m_nBottomRightNoGrip;
  const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  // Each corner in its own size at its corner of the rectangle.
  SIZE tl{}, tr{}, bl{}, br{};
  // The corners are measured as they are drawn, and the second member says where to keep each
  // size; the edges below depend on all four.
  const std::pair<uint32_t, SIZE*> corners[] = {
      {p.m_nTopLeft, &tl}, {p.m_nTopRight, &tr}, {p.m_nBottomLeft, &bl}, {corner, &br}};
  for (size_t i = 0; i < std::size(corners); ++i) {
    const CGWImageInfo* info = images->GetImageInfo(corners[i].first);
    if (info == nullptr) return;
    const SIZE size = *corners[i].second = info->SourceSize();
    // The index gives the place: 0 and 2 are on the left, 0 and 1 at the top. Reordering the table
    // would move the corners.
    const LONG x = (i == 0 || i == 2) ? l : r - size.cx, y = i < 2 ? t : b - size.cy;
    const RECT rc{x, y, x + size.cx, y + size.cy};
    images->DrawImage(ctx, corners[i].first, &rc, nullptr);
  }
  // Edges stretched along their length in their own thickness, then the centre; each only when not empty.
  const uint32_t stretched[] = {p.m_nTop, p.m_nLeft, p.m_nRight, p.m_nBottom, p.m_nCenter};
  for (size_t i = 0; i < std::size(stretched); ++i) {
    const CGWImageInfo* info = images->GetImageInfo(stretched[i]);
    if (info == nullptr) return;
    const SIZE own = info->SourceSize();
    RECT rc;
    switch (i) {
      case 0:  // top
        // Runs between the two top corners: in a box from 0 to 100 with corners 8 wide, from 8 to
        // 92.
        rc = {l + tl.cx, t, r - tr.cx, t + own.cy};
        break;
      case 1:  // left
        rc = {l, t + tl.cy, l + own.cx, b - bl.cy};
        break;
      case 2:  // right
        rc = {r - own.cx, t + tr.cy, r, b - br.cy};
        break;
      case 3:  // bottom
        rc = {l + bl.cx, b - own.cy, r - br.cx, b};
        break;
      default:  // centre
        // With every corner 8 by 8, a box of 100 by 60 gives {8, 8, 92, 52}. The width is taken
        // from the bottom corners, the start from the top-left one.
        rc = {l + tl.cx, t + tl.cy, l + tl.cx + (r - l) - bl.cx - br.cx, t + tl.cy + (b - t) - tl.cy - bl.cy};
        break;
    }
    // In a box 12 wide with corners 8 wide, the top edge would run from 8 to 4, so it is skipped
    // and only the corners show.
    if (rc.right > rc.left && rc.bottom > rc.top) images->DrawImage(ctx, stretched[i], &rc, nullptr);
  }
}
