// The marks drawn over item icons.
#pragma once

#include <cstdint>

class CItemRecordCl;
struct CGWIconViewDrawInfo;

// The mark of a damaged item: "OTHER" + 4.
uint32_t GetFirstMarkIcon();
// The item's mark into the view's draw record: "OTHER" + 4 for a damaged
// item, "OTHER" + 2 for the second mark (which wins); -1 when either is
// missing, else 0.
int GetItemMarkIcon(const CItemRecordCl* pItem, CGWIconViewDrawInfo* pInfo);
