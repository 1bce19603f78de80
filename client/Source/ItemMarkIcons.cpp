/*
 * Finds an icon from a category number in two steps: the number leads to a group name, and the
 * name to the group's first icon in the set.
 */
#include "ItemMarkIcons.h"

#include "CGameInterfaceCl.h"
#include "NameIdTables.h"

#include <ZivA_CNIconManager.h>
#include <ZivA_CNIconSet.h>

uint32_t GetCategoryIconIndex(int32_t nCategory, uint32_t dwOffset) {
  qvk::CNIconManager* pIcons = g_pGameInterface != nullptr ? g_pGameInterface->m_pIconMan : nullptr;
  qvk::CNIconSet* pSet = pIcons != nullptr ? pIcons->GetIconSet(1) : nullptr;
  if (pSet == nullptr) return 0;
  std::map<std::string, int> categories;
  FillItemCategoryIdMap(categories);
  // The map is keyed by name, so an id has to be searched for; if two names shared an id, the one
  // sorting first would win.
  for (const auto& [name, id] : categories)
    if (id == nCategory) return pSet->FindGroupFirstIcon(name.c_str()) + dwOffset;
  return 0;
}

uint32_t GetDamagedMarkIconIndex() {
  return GetCategoryIconIndex(16, 4);
}
