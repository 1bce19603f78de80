// Icons of icon set 1 (the item icons) found by their category: the first
// icon of the group named after the category, plus an offset; and the marks
// drawn over item icons.
#pragma once

#include <cstdint>

class CItemRecordCl;
struct CGWIconViewDrawInfo;

// The index of the first icon of the category's group plus the offset; 0
// without an icon manager, its set 1 or a category of that id.
uint32_t GetCategoryIconIndex(int32_t nCategory, uint32_t dwOffset);

// The mark of a damaged item: "OTHER" + 4.
uint32_t GetFirstMarkIcon();
// The item's mark into the view's draw record: "OTHER" + 4 for a damaged
// item, "OTHER" + 2 for the second mark (which wins); -1 when either is
// missing, else 0.
int GetItemMarkIcon(const CItemRecordCl* pItem, CGWIconViewDrawInfo* pInfo);
