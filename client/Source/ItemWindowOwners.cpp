#include "ItemWindowOwners.h"

#include "CGWUIManager.h"
#include "Item/ItemWindowData.h"

#include <cstring>

bool ForwardToItemWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t*, size_t) {
  if (pManager == nullptr || std::strcmp(pszOwner, "CGWUIManager::UpdateOwnCharaWindows 70") != 0) return false;
  pManager->UpdateOwnCharaWindows(GetOwnItemActor(), CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney | CGWUIManager::kOwnCooking |
                                                        CGWUIManager::kOwnRepair);
  return true;
}
