/*
 * Passes two kinds of server message on to the item windows: one is decoded and shown in the item
 * information frame, the other only triggers a refresh of the own character's windows. Other kinds
 * are ignored.
 */
#include "ItemWindowOwners.h"

#include "CGWItemInfoFrame.h"
#include "CGWUIManager.h"
#include "Item/ItemWindowData.h"
#include "Item/RefineSlotInfoMsg.h"


void ForwardToItemWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return;
  if (eMsg == ENetOwnerMsg::ItemSlotInfo) {
    t_RefineSlotInfo info;
    CGWItemInfoFrame* pInfo = pManager->GetItemInfoFrm();
    // With no frame or an undecodable message nothing is shown and nothing is reported.
    if (pInfo != nullptr && DecodeRefineSlotInfo(pMsg, uSize, &info))
      pInfo->OnRefineSlotInfo(info.dwEffectId, info.dwLevel, info.text.c_str());
    return;
  }
  if (eMsg != ENetOwnerMsg::OwnItemWindows) return;
  // The message bytes are not read here; the windows get the own actor, which may be null, and
  // flags for the parts to update.
  pManager->UpdateOwnCharaWindows(GetOwnItemActor(), CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney |
                                                        CGWUIManager::kOwnCooking | CGWUIManager::kOwnRepair);
}
