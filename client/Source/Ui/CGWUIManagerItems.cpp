// The item windows of the play screen as the UI manager reaches them.
#include "CActorCl.h"
#include "CGWCookingFrame.h"
#include "CGWGrowthItemInfoFrame.h"
#include "CGWGuildCardInfoFrame.h"
#include "CGWInventoryFrame.h"
#include "CGWItemInfoFrame.h"
#include "CGWPlayWindows.h"
#include "CGWShopFrame.h"
#include "CGWRepair.h"
#include "CGWRefine.h"
#include "CGWElementalRefine.h"
#include "CGWUIManager.h"

// Like the getters below, checks the type at run time, so an empty slot and a window of another
// class both give null.
CGWInventoryFrame* CGWUIManager::GetInventoryFrm() const {
  return dynamic_cast<CGWInventoryFrame*>(GetPlayWindow(kWndInventory));
}

CGWCookingFrame* CGWUIManager::GetCookingFrm() const {
  return dynamic_cast<CGWCookingFrame*>(GetPlayWindow(kWndCooking));
}

CGWRepair* CGWUIManager::GetRepairFrm() const {
  return dynamic_cast<CGWRepair*>(GetPlayWindow(kWndRepair));
}

CGWRefine* CGWUIManager::GetRefineFrm() const {
  return dynamic_cast<CGWRefine*>(GetPlayWindow(kWndRefine));
}

CGWElementalRefine* CGWUIManager::GetElmRefineFrm() const {
  return dynamic_cast<CGWElementalRefine*>(GetPlayWindow(kWndElmRefine));
}

// The flags say what changed on the own character, and several may be set in one call. Cooking and
// repair windows are refreshed only while visible, whereas the inventory is kept current even when
// hidden.
void CGWUIManager::UpdateOwnCharaWindows(const CActorCl* pActor, uint32_t dwFlags) {
  // Changes of other characters end here, so callers may pass any actor, or null.
  if (pActor == nullptr || pActor->m_byOwn == 0) return;
  CGWCookingFrame* pCooking = GetCookingFrm();
  if ((dwFlags & kOwnCooking) && pCooking != nullptr && pCooking->IsWindowVisible(false)) pCooking->Refresh();
  CGWRepair* pRepair = GetRepairFrm();
  if ((dwFlags & kOwnRepair) && pRepair != nullptr && pRepair->IsWindowVisible(false)) pRepair->RefreshList();
  CGWInventoryFrame* pInventory = GetInventoryFrm();
  // Without an inventory window the shop is not refreshed either, since its refresh hangs on the
  // item step below.
  if (pInventory == nullptr) return;
  if (dwFlags & kOwnItems) {
    pInventory->RefreshFromOwnItems();
    // What the shop lets sell and afford follows the inventory.
    CGWShopFrame* pShop = GetShopFrm();
    if (pShop != nullptr && pShop->IsWindowVisible(false)) pShop->Refresh();
  }
  // Money has its own flag and can change without the item list being rebuilt.
  if ((dwFlags & kOwnMoney) && pActor->m_pMoney != nullptr)
    pInventory->SetMoney(static_cast<int32_t>(pActor->m_pMoney->m_dwAmount));
}

CGWItemInfoFrame* CGWUIManager::GetItemInfoFrm() const {
  return dynamic_cast<CGWItemInfoFrame*>(GetPlayWindow(kWndItemInfo));
}

void CGWUIManager::SetItemInfoCooking(uint32_t dwItemId, uint32_t dwIcon, int32_t nSource, int32_t nIndex) {
  // Goes straight to the item information window and, unlike ShowItemInfo, leaves the growth
  // window alone.
  if (CGWItemInfoFrame* pInfo = GetItemInfoFrm()) pInfo->SetCookingRecipe(dwItemId, dwIcon, nSource, nIndex, 0);
}

namespace {

// Together these choose the window: kind 0x2000 goes to the growth window and kind 0x1000 to the
// card window, except that the card with source id 40003 is shown as an ordinary item.
constexpr uint32_t kCardKind = 0x1000, kGrowthKind = 0x2000;
constexpr uint32_t kShownCard = 40003;

// Cards (but one) go to the membership card window.
bool IsMembershipCard(const CItemRecordCl* pItem) {
  return pItem != nullptr && pItem->Base().m_dwKindCode == kCardKind && pItem->SrcId() != kShownCard;
}

bool IsGrowthItem(const CItemRecordCl* pItem) {
  return pItem != nullptr && pItem->Base().m_dwKindCode == kGrowthKind;
}

}  // namespace

// Growth items and membership cards have windows of their own; the item
// information window shows the rest. Only the window that shows the item stays.
void CGWUIManager::ShowItemInfo(const CItemRecordCl* pItem, int32_t nSource, int32_t nIndex, uint32_t dwFlags) {
  CGWItemInfoFrame* pInfo = GetItemInfoFrm();
  CGWGrowthItemInfoFrame* pGrowth = GetGrowthItemInfoFrm();
  auto* pCard = dynamic_cast<CGWGuildCardInfoFrame*>(GetPlayWindow(kWndGuildCard));
  // A null item is neither card nor growth item, so it hides the growth window and reaches SetItem
  // as null.
  const bool bCard = IsMembershipCard(pItem), bGrowth = IsGrowthItem(pItem);
  // The window being left is hidden before the new one is filled, so the item window and the
  // growth window do not stay up side by side.
  if (CGWBase::IsCreated(pInfo) && (bCard || bGrowth)) pInfo->ShowWindow(GW_SW_HIDE);
  if (CGWBase::IsCreated(pGrowth) && !bGrowth) pGrowth->ShowWindow(GW_SW_HIDE);
  if (bCard) {
    if (CGWBase::IsCreated(pCard)) pCard->ShowCard(pItem);
  } else if (bGrowth) {
    // The growth window gets no source, only the index, which turns unsigned here: -1 would arrive
    // as 4294967295.
    if (CGWBase::IsCreated(pGrowth)) pGrowth->ShowItem(pItem, uint32_t(nIndex), dwFlags, 0);
  } else if (pInfo != nullptr) {
    pInfo->SetItem(pItem, nSource, nIndex, dwFlags);
  }
}

// No choice by item kind is made here: whatever the item is, it goes to the item information
// window.
void CGWUIManager::SetItemInfoRefine(const CItemRecordCl* pItem, int32_t nSource, int32_t nIndex,
                                     uint32_t dwFlags, uint32_t dwSlot) {
  if (CGWItemInfoFrame* pInfo = GetItemInfoFrm()) pInfo->SetRefineItem(pItem, nSource, nIndex, dwFlags, dwSlot);
}
