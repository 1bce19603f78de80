// The strip drawing helper of the edit control's class, shared by the controls
// that draw three-part bars.
#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"

namespace {

// A piece's own size: its source rectangle.
SIZE ImageSize(const CGWImageInfo* info) {
  return {info->m_rcSrc.right - info->m_rcSrc.left, info->m_rcSrc.bottom - info->m_rcSrc.top};
}

}  // namespace

void CGWEditCtrl::DrawThreePart(CGWDrawContext* ctx, const RECT* rect, CGWImageSrcManager* images,
                                const CGWThreePartIDs* ids) {
  if (ctx == nullptr || rect == nullptr || images == nullptr) return;
  const CGWThreePartIDs parts = ids != nullptr ? *ids : CGWThreePartIDs{};
  const CGWImageInfo* left = images->GetImageInfo(parts.m_nLeft);
  if (left == nullptr) return;
  const SIZE lsz = ImageSize(left);
  const RECT l{rect->left, rect->top, rect->left + lsz.cx, rect->top + lsz.cy};
  images->DrawImage(ctx, parts.m_nLeft, &l, nullptr);
  const CGWImageInfo* right = images->GetImageInfo(parts.m_nRight);
  if (right == nullptr) return;
  const SIZE rsz = ImageSize(right);
  const RECT r{rect->right - rsz.cx, rect->top, rect->right, rect->top + rsz.cy};
  images->DrawImage(ctx, parts.m_nRight, &r, nullptr);
  const CGWImageInfo* centre = images->GetImageInfo(parts.m_nCenter);
  const LONG width = (rect->right - rect->left) - lsz.cx - rsz.cx;
  if (centre == nullptr || width <= 0) return;
  const RECT c{l.right, rect->top, l.right + width, rect->top + ImageSize(centre).cy};
  images->DrawImage(ctx, parts.m_nCenter, &c, nullptr);
}
