#include "ItemMarkIcons.h"

#include "CGameInterfaceCl.h"
#include "CItemRecordCl.h"
#include "NameIdTables.h"
#include "Ui/CGWIconViewDrawInfo.h"

#include <ZivA_CNIconManager.h>
#include <ZivA_CNIconSet.h>

uint32_t GetCategoryIconIndex(int32_t nCategory, uint32_t dwOffset) {
  qvk::CNIconManager* pIcons = g_pGameInterface != nullptr ? g_pGameInterface->m_pIconMan : nullptr;
  qvk::CNIconSet* pSet = pIcons != nullptr ? pIcons->GetIconSet(1) : nullptr;
  if (pSet == nullptr) return 0;
  std::map<std::string, int> categories;
  FillItemCategoryIdMap(categories);
  for (const auto& [name, id] : categories)
    if (id == nCategory) return pSet->FindGroupFirstIcon(name.c_str()) + dwOffset;
  return 0;
}

namespace {

constexpr int32_t kOtherCategory = 16;

}  // namespace

uint32_t GetFirstMarkIcon() { return GetCategoryIconIndex(kOtherCategory, 4); }

int GetItemMarkIcon(const CItemRecordCl* pItem, CGWIconViewDrawInfo* pInfo) {
  if (pItem == nullptr || pInfo == nullptr) return -1;
  if (pItem->m_bBroken) pInfo->overlayId = GetFirstMarkIcon();
  if (pItem->m_bFlagB) pInfo->overlayId = GetCategoryIconIndex(kOtherCategory, 2);
  return 0;
}
