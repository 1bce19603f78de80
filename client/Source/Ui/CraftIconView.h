// The small icon views of the synthesis windows: cells of the given size
// holding 36 x 36 items with 32 x 32 icons, laid out in rows, counts in
// font 13 and no selection highlight.
#pragma once

#include "CGWIconViewCtrl.h"

inline void SetCraftIconView(CGWIconViewCtrl& view, SIZE cell, int maxItems) {
  const SIZE item{36, 36}, icon{32, 32};
  view.SetMaxItemCount(maxItems);
  view.SetCellSize(&cell);
  view.SetItemSize(&item);
  view.SetIconSize(&icon);
  view.SetViewMode(1);
  view.m_nCountFont = 13;
  view.m_dwSelectColor = 0;
}
