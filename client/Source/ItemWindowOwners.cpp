#include "ItemWindowOwners.h"

#include "CGWInventoryFrame.h"
#include "CGWItemInfoFrame.h"
#include "CGWUIManager.h"
#include "Item/ItemWindowData.h"
#include "Item/RefineSlotInfoMsg.h"

#include <cstring>

bool ForwardToItemWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return false;
  if (std::strcmp(pszOwner, "CGWItemInfoFrame::RecvSlotInfo") == 0) {
    t_RefineSlotInfo info;
    CGWItemInfoFrame* pInfo = pManager->GetItemInfoFrm();
    if (pInfo != nullptr && DecodeRefineSlotInfo(pMsg, uSize, &info))
      pInfo->OnRefineSlotInfo(info.dwEffectId, info.dwLevel, info.text.c_str());
    return true;
  }
  // The own character's shown equipment changed: the equipment figures
  // follow; the message goes on to its other owners.
  if (std::strcmp(pszOwner, "CGWUIManager::SetFollowTarget") == 0) {
    CGWInventoryFrame* pInventory = pManager->GetInventoryFrm();
    if (pInventory != nullptr && GetOwnItemActor() != nullptr) pInventory->Equipment().SetCharaModel(*GetOwnItemActor());
    return false;
  }
  if (std::strcmp(pszOwner, "CGWUIManager::UpdateOwnCharaWindows 70") != 0) return false;
  pManager->UpdateOwnCharaWindows(GetOwnItemActor(), CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney |
                                                        CGWUIManager::kOwnCooking | CGWUIManager::kOwnRepair);
  return true;
}
