/*
 * Chooses the mark drawn over an item's icon from the item's flags.
 */
#include "ItemMarks.h"

#include "CItemRecordCl.h"
#include "ItemMarkIcons.h"
#include "Ui/CGWIconViewDrawInfo.h"

namespace {

constexpr int32_t kOtherCategory = 16;

}  // namespace

uint32_t GetFirstMarkIcon() { return GetCategoryIconIndex(kOtherCategory, 4); }

int GetItemMarkIcon(const CItemRecordCl* pItem, CGWIconViewDrawInfo* pInfo) {
  if (pItem == nullptr || pInfo == nullptr) return -1;
  if (pItem->m_bBroken) pInfo->overlayId = GetFirstMarkIcon();
  // Tested last, so this mark wins when both flags are set; with neither, overlayId keeps its
  // value and the result is still 0.
  if (pItem->m_bFlagB) pInfo->overlayId = GetCategoryIconIndex(kOtherCategory, 2);
  return 0;
}
