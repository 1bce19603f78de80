/*
 * Gathers what the item windows share: null-tolerant access to the game context, the link between
 * item keys and icons, stack arithmetic and small helpers. Icons do not hold a record or a key but
 * a numeric id from the key map; SetKeyedIcon stores it and ItemOfIcon follows it back to the
 * record. When part of the context is absent, the getters answer null, 0, false or an empty key.
 */
#include "ItemWindowCommon.h"

#include "CGWElementalRefine.h"
#include "CGWIconViewCtrl.h"
#include "CGWRefine.h"
#include "CGWRepair.h"
#include "CGWShopFrame.h"
#include "CGWNumInputFrame.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CItemSrcParamCl.h"
#include "CItemKeyIdMap.h"
#include "CItemListCl.h"
#include "CUIRequestCl.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWUIManager.h"
#include "Item/ItemMarks.h"
#include "BoundedText.h"

#include <algorithm>
#include <new>

namespace itemwnd {

CActorCl* OwnActor() {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pActorManager != nullptr ? game->m_pActorManager->GetOwnActor() : nullptr;
}

CItemListCl* OwnItems() {
  CActorCl* own = OwnActor();
  return own != nullptr ? own->m_pItems.get() : nullptr;
}

// The result 0 stands both for no money and for an actor or money record that is not there.
int32_t OwnMoney() {
  CActorCl* own = OwnActor();
  return own != nullptr && own->m_pMoney != nullptr ? static_cast<int32_t>(own->m_pMoney->m_dwAmount) : 0;
}

CUIRequestCl* UIRequest() {
  CGameContextCl* game = GetGameContext();
  return game != nullptr ? game->m_pUIRequest : nullptr;
}

// A missing request object counts as not busy.
bool RequestBusy() {
  CUIRequestCl* request = UIRequest();
  return request != nullptr && request->IsBusy();
}

bool ShopShown() {
  const CGameContextCl* game = GetGameContext();
  const CGWBase* shop = game != nullptr && game->m_pUIManager != nullptr ? game->m_pUIManager->GetShopFrm() : nullptr;
  return shop != nullptr && (shop->GetStyle() & GWS_VISIBLE) != 0;
}

bool CraftBusy() {
  const CGameContextCl* game = GetGameContext();
  const CGWUIManager* ui = game != nullptr ? game->m_pUIManager : nullptr;
  if (ui == nullptr) return false;
  const CGWRefine* refine = ui->GetRefineFrm();
  const CGWElementalRefine* elemental = ui->GetElmRefineFrm();
  const CGWRepair* repair = ui->GetRepairFrm();
  // Repair counts as soon as its window is open, whereas the two refine windows count only while
  // they report being busy.
  return (refine != nullptr && refine->IsBusy()) || (elemental != nullptr && elemental->IsBusy()) ||
         (repair != nullptr && repair->IsOpen());
}

// This lookup never registers the key, and callers here read 0 as unknown; GetOrAddKeyId is the
// one that assigns an id.
uint32_t FindKeyId(const t_ItemKey& key) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pItemKeyIds != nullptr ? game->m_pItemKeyIds->FindId(key) : 0;
}

uint32_t GetOrAddKeyId(const t_ItemKey& key) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pItemKeyIds != nullptr ? game->m_pItemKeyIds->GetOrAddId(key) : 0;
}

t_ItemKey KeyOfId(uint32_t id) {
  CGameContextCl* game = GetGameContext();
  return game != nullptr && game->m_pItemKeyIds != nullptr ? game->m_pItemKeyIds->GetKey(id) : t_ItemKey{};
}

void ShowItemInfo(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags) {
  CGameContextCl* game = GetGameContext();
  if (game != nullptr && game->m_pUIManager != nullptr) game->m_pUIManager->ShowItemInfo(item, source, index, flags);
}

bool FillItemTip(const CItemRecordCl* item, const std::u16string& text, CGWIconViewDrawInfo* info) {
  if (item == nullptr || info == nullptr) return false;
  // Without a text buffer the text is skipped, but the mark icon is still filled in and the result
  // is true.
  if (info->text != nullptr && info->textMax > 0) NStrCopyWN(info->text, info->textMax, text.c_str(), info->textMax);
  GetItemMarkIcon(item, info);
  return true;
}

CItemRecordCl* ItemOfIcon(const CGWIconViewCtrl& view, int index, const CItemListCl& list) {
  const CGWIconViewItem* icon = view.GetItem(index);
  // An id of 0 marks an icon without an item. The result is also null when the list no longer
  // holds the key, so a stale icon must be expected.
  return icon != nullptr && icon->data[0] != 0 ? list.FindByKey(KeyOfId(icon->data[0])) : nullptr;
}

bool SetKeyedIcon(CGWIconViewCtrl& view, const t_ItemKey& key, int index, uint32_t iconIndex, int count,
                  bool showCount, const t_ItemKey& replace) {
  if (key.IsZero()) return false;
  const uint32_t id = FindKeyId(key);
  // An icon already shown for this key is deleted first, so that the key does not appear twice.
  const int old = id != 0 ? view.FindItemByData(id, 0, -1) : -1;
  if (old >= 0) view.DeleteItem(old);
  int at = index;
  if (!replace.IsZero()) {
    // This search runs after the deletion, so the position it finds is valid for the insertion
    // below. It overrides index; if the replaced key has no icon, index is used.
    const int found = view.FindItemByData(GetOrAddKeyId(replace), 0, -1);
    if (found >= 0) at = found;
  }
  // The key is registered at this point if it was new, because the id in the icon's data is what
  // later lookups search for.
  view.InsertItem(at, 1, iconIndex, 0, u"item", showCount ? count : 0, GetOrAddKeyId(key), 0);
  return true;
}

bool RemoveKeyedIcon(CGWIconViewCtrl& view, const t_ItemKey& key) {
  if (key.IsZero()) return false;
  const uint32_t id = FindKeyId(key);
  const int at = id != 0 ? view.FindItemByData(id, 0, -1) : -1;
  if (at < 0) return false;
  view.DeleteItem(at);
  return true;
}

bool Stacks(const CItemRecordCl& item) {
  return (item.Base().m_dwFlags & CItemRecordCl::kFlagStacks) != 0;
}

int32_t StackRoom(const CItemListCl& list, uint32_t srcId) {
  int32_t room = 0;
  for (uint32_t i = 0; i < list.Count(); ++i) {
    const CItemRecordCl* item = list.GetAt(static_cast<int>(i));
    // Clamping at 0 keeps an overfull stack from using up the room of others: with a maximum of
    // 10, counts of 7 and 12 leave 3 + 0 = 3.
    if (item->SrcId() == srcId) room += std::max(0, item->Base().m_shMaxCount - item->Count());
  }
  return room;
}

int32_t GetMovableCount(const CItemListCl* pSrc, const CItemListCl* pDst, const t_ItemKey& key) {
  const CItemRecordCl* item = pSrc != nullptr ? pSrc->FindByKey(key) : nullptr;
  if (item == nullptr || pDst == nullptr) return 0;
  const int32_t n = item->Count();
  // One free slot takes the whole stack, so the room in existing stacks matters only when the
  // target list is full.
  if (static_cast<int32_t>(pDst->Count()) < pDst->m_nLimit) return n;
  if (!Stacks(*item)) return 0;
  // In a full list the move can only top up stacks of the same item: with 8 to move and room for
  // 3, the answer is 3.
  return std::min(n, StackRoom(*pDst, item->SrcId()));
}

void PlaySound(CGWUISystem* ui, int id) {
  if (ui != nullptr) ui->PlayUISound(id);
}

CGWNumInputFrame* OpenNumInput(CGWBase& owner, const char16_t* caption, int x, int y, int32_t minimum,
                               int32_t maximum, int32_t initial, uint32_t ctrlID) {
  auto* keypad = new (std::nothrow) CGWNumInputFrame;
  if (keypad == nullptr) return nullptr;
  if (!keypad->CreatePopup(owner.GetUISystem(), caption, x, y, CGWNumInputFrame::kPopupStyle, 0, nullptr,
                           &owner, ctrlID)) {
    // A keypad that could not be created is deleted here, so a null result leaves the caller
    // nothing to release.
    delete keypad;
    return nullptr;
  }
  keypad->SetRange(minimum, maximum, initial);
  return keypad;
}

const t_ItemSrcParam* FindItemDefinition(uint32_t id) {
  CGameContextCl* game = GetGameContext();
  if (game == nullptr || game->m_pItemSrcParam == nullptr) return nullptr;
  const t_ItemSrcParam* def = game->m_pItemSrcParam->Find(id);
  // A missing definition is reported to the table through Require, but this call still returns
  // null; callers must cope with that and may ask again later.
  if (def == nullptr) game->m_pItemSrcParam->Require(id);
  return def;
}

std::u16string Digits(int64_t value) {
  const std::string digits = std::to_string(value);
  // Digits and the minus sign are plain ASCII, so widening each character gives the right UTF-16
  // text.
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace itemwnd
