/*
 * Creates an icon view for a single item whose cell, item and icon sizes all equal the view's own
 * 64 pixels; on failure it returns false before any of these are set.
 */
#include "ItemInfoIcon.h"

#include "CGWIconViewCtrl.h"

namespace {

constexpr int kSize = 64;
constexpr int kFramedCells = 2;

}  // namespace

bool CreateItemInfoIcon(CGWIconViewCtrl& view, CGWBase& parent, int x, int y, uint32_t style, uint32_t exStyle) {
  if (!view.Create(parent.GetUISystem(), nullptr, x, y, kSize, kSize, style, exStyle, &parent, &parent, 0, 0, 0))
    return false;
  const SIZE size{kSize, kSize};
  view.SetMaxItemCount(1);
  view.SetCellSize(&size);
  view.SetItemSize(&size);
  view.SetIconSize(&size);
  view.m_nSkinKind = kFramedCells;
  return true;
}
