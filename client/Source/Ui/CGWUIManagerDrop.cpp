// Where a drag between the play screen's windows ends and what the drop
// means there. The source window asks both and carries the action out.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWBase.h"
#include "CGWInventoryFrame.h"
#include "CGWMacroEditFrame.h"
#include "CGWBtlScutFrame.h"
#include "CGWElementalRefine.h"
#include "CGWRefine.h"
#include "CGWRepair.h"
#include "CGWScutFrame.h"
#include "CGWTechFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CMyCharaDataCl.h"
#include "CTechListCl.h"
#include "ItemKey.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Serves as refused target, action and slot alike; as an action it is cast to unsigned and reads
// 0xFFFFFFFF.
constexpr int32_t kRefused = -1;
constexpr int32_t kField = 0;
// Source kinds: the window id the drag started in.
constexpr uint32_t kFromInventory = kWndInventory;
constexpr uint32_t kFromEquipment = 3;
constexpr uint32_t kFromTech = kWndTech;
constexpr uint32_t kFromEmote = kWndEmotePalette;
constexpr uint32_t kFromShop = kWndShop;
constexpr uint32_t kFromBank = kWndBank;
constexpr uint32_t kFromMacro = kWndMacro;
constexpr uint32_t kFromDeck = kWndSkillDeck;
constexpr uint32_t kFromGrowthTransfer = kWndGrowthTransfer;
constexpr uint32_t kFromRefine = kWndRefine;

// Both ends belong to the range.
bool InRange(int32_t nId, int32_t nLow, int32_t nHigh) {
  return nId >= nLow && nId <= nHigh;
}

bool Listed(int32_t nId, std::initializer_list<int32_t> ids) {
  return std::find(ids.begin(), ids.end(), nId) != ids.end();
}

// Null when the context, the actor manager or the actor is absent; the drop actions that call it
// then refuse.
const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr
             ? pContext->m_pActorManager->GetOwnActor()
             : nullptr;
}

// A trade is open and none of its three state flags is set.
bool TradeOpenAndUnlocked() {
  // Without a context or character data the answer is no, so the trade drop is refused.
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr) return false;
  const CAskRecordCl& trade = pContext->m_pMyCharaData->m_TradeAsk;
  return trade.m_dwAskId != 0 && trade.m_abyFlags[0] == 0 && trade.m_abyFlags[1] == 0 &&
         trade.m_abyFlags[2] == 0;
}

// The key is four 32-bit words, and it is zero only if all four are. The pointer must lead to four
// readable words, here and in ToKey.
bool IsZeroKey(const uint32_t* pKey) {
  return pKey[0] == 0 && pKey[1] == 0 && pKey[2] == 0 && pKey[3] == 0;
}

t_ItemKey ToKey(const uint32_t* pKey) {
  t_ItemKey key;
  std::copy(pKey, pKey + 4, key.m_adwWords);
  return key;
}

// Writes the action; true.
bool Accept(uint32_t* pAction, int32_t* pSlot, uint32_t dwAction, int32_t nSlot) {
  // Either output may be null and is then skipped. The public methods also use this to preset both
  // outputs to refused, ignoring the result.
  if (pAction != nullptr) *pAction = dwAction;
  if (pSlot != nullptr) *pSlot = nSlot;
  return true;
}

// An inventory item over the inventory: the trash area destroys it; over
// the equipment frame a wearable item (its second kind value 4 and a third
// value) is put on.
bool InventoryItemAnswer(const CGWInventoryFrame* pInventory, const CItemRecordCl& item, const POINT* pPt,
                         uint32_t* pAction, int32_t* pSlot) {
  // The trash area is asked before the equipment frame, so it wins where both would match. A
  // window that is not idle takes nothing.
  if (pInventory == nullptr || pPt == nullptr || !pInventory->IsIdle()) return false;
  if (pInventory->IsOverTrashArea(*pPt)) return Accept(pAction, pSlot, CGWUIManager::kDropDestroy, 0);
  const t_ItemBase& base = item.Base();
  if (!pInventory->IsOverEquipFrame(*pPt) || base.m_dwValueD != 4 || base.m_dwValueE == 0) return false;
  return Accept(pAction, pSlot, CGWUIManager::kDropEquip, 1);
}

// An equipped item over the inventory: the trash area answers destroy (which
// the equipment refuses); elsewhere it goes back among the carried items at
// the index under the point.
// A banked item is taken out the same way, but never over the trash area.
bool ItemBackAnswer(const CGWInventoryFrame* pInventory, const POINT* pPt, bool bTrashTakes, uint32_t* pAction,
                    int32_t* pSlot) {
  if (pInventory == nullptr || pPt == nullptr || !pInventory->IsIdle()) return false;
  // With bTrashTakes false the && stops before Accept, so a banked item over the trash returns
  // false and leaves the outputs as the caller preset them.
  if (pInventory->IsOverTrashArea(*pPt)) return bTrashTakes && Accept(pAction, pSlot, CGWUIManager::kDropDestroy, 0);
  return Accept(pAction, pSlot, CGWUIManager::kDropToInventory, pInventory->ItemFromScreenPoint(*pPt));
}

// A drop onto the field bar or the battle bar's inner bar: its current page
// and the slot under the point.
bool ScutSlotAnswer(const CGWUIManager& ui, int32_t nTarget, const POINT* pPt, uint32_t* pAction, int32_t* pSlot) {
  // The target may be either kind of bar. The first cast finds a plain one; if the window is the
  // battle bar, the bar inside it is used instead. A missing window leaves pBar null and the slot
  // at -1.
  CGWBase* pWnd = ui.GetPlayWindow(static_cast<uint32_t>(nTarget));
  const CGWScutFrame* pBar = dynamic_cast<const CGWScutFrame*>(pWnd);
  if (auto* pBattleBar = dynamic_cast<CGWBtlScutFrame*>(pWnd)) pBar = &pBattleBar->Bar();
  const int nSlot = pBar != nullptr && pPt != nullptr ? pBar->SlotFromScreenPoint(*pPt) : -1;
  if (nSlot < 0) return false;
  // Page and slot share one number, the page in the upper 16 bits: page 2, slot 5 gives 2 * 65536
  // + 5 = 131077. The receiver must split it the same way.
  return Accept(pAction, pSlot, CGWUIManager::kDropShortcut, pBar->GetPage() << 16 | nSlot);
}

// A drop onto the macro editor: the line under the point.
bool MacroLineAnswer(const CGWUIManager& ui, const POINT* pPt, uint32_t* pAction, int32_t* pSlot) {
  const auto* pEdit = static_cast<const CGWMacroEditFrame*>(ui.GetPlayWindow(kWndMacroEdit));
  // The point is handed on unchecked, null included; any negative line means refused.
  const int nLine = pEdit != nullptr ? pEdit->GetDropLine(pPt) : -1;
  return nLine >= 0 && Accept(pAction, pSlot, CGWUIManager::kDropMacroLine, nLine);
}

// A technique over the skill deck: deck page 0 and the slot under the point.
bool DeckSlotAnswer(const CGWUIManager& ui, const POINT* pPt, uint32_t* pAction, int32_t* pSlot) {
  // The deck is a part of the technique window, so it is reached through that window. The slot
  // goes out without page bits, which reads as page 0.
  const auto* pTech = dynamic_cast<const CGWTechFrame*>(ui.GetPlayWindow(kWndTech));
  const int nSlot = pTech != nullptr && pPt != nullptr ? pTech->Deck().SlotFromScreenPoint(*pPt) : -1;
  if (nSlot < 0) return false;
  return Accept(pAction, pSlot, CGWUIManager::kDropToDeck, nSlot);
}

}  // namespace

namespace {

// The top-level window under the point: 0 over the empty field when the
// field counts, -1 when nothing takes a drop there.
int32_t PickTarget(const CGWUISystem* pUI, const POINT* pPt, bool bFieldCounts) {
  // Each failed step gives -1. Otherwise the result is the id of the top-level window, not of the
  // child under the point, so callers that care about a child must look again.
  if (pUI == nullptr || pPt == nullptr) return kRefused;
  CGWBase* pPicked = pUI->PickWindow(pPt);
  if (pPicked == nullptr) return kRefused;
  // Without bFieldCounts the desktop is treated like any other picked window, and the caller's
  // list then decides on its id.
  if (bFieldCounts && pPicked == pUI->GetDesktop()) return kField;
  const CGWBase* pTop = pUI->GetTopLevelWindow(pPicked);
  return pTop != nullptr ? static_cast<int32_t>(pTop->GetCtrlID()) : kRefused;
}

}  // namespace

int32_t CGWUIManager::GetInventoryUtlDropTarget(const POINT* pPt, uint32_t dwSource) const {
  if (dwSource != kFromInventory) return kRefused;
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, false);
  return Listed(nTarget, {kWndInventory, kWndTrade}) ? nTarget : kRefused;
}

int32_t CGWUIManager::GetItemDropTarget(const POINT* pPt, uint32_t dwSource) const {
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, true);
  // Field and refusal are returned before the source is looked at, so even a source without a case
  // below gets 0 over the field. Whether it may drop there is settled in GetItemDropAction.
  if (nTarget == kRefused || nTarget == kField) return nTarget;
  switch (dwSource) {
    case kFromInventory:
      return Listed(nTarget, {2, 6, 7, 16, 21, 26, 61, 62, 65, 67}) ? nTarget : kRefused;
    case kFromEquipment:
      return Listed(nTarget, {2, 6, 7, 65, 67}) ? nTarget : kRefused;
    case kFromShop:
      return nTarget == kWndShop ? nTarget : kRefused;
    case kFromBank:
      return nTarget == kWndInventory ? nTarget : kRefused;
    case kFromGrowthTransfer:
    case kFromRefine:
      // These two sources have no list of their own: whatever window is under the point becomes
      // the target.
      return nTarget;
    default:
      return kRefused;
  }
}

// Works in two steps because PickTarget names only the top-level window, while the deck inside it
// must count as a target of its own.
int32_t CGWUIManager::GetTechDropTarget(const POINT* pPt, uint32_t dwSource) const {
  if (dwSource != kFromTech) return kRefused;
  // Over the deck inside the technique window the target becomes 33.
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, false);
  const auto* pTech = dynamic_cast<const CGWTechFrame*>(GetPlayWindow(kWndTech));
  if (nTarget == kWndTech && pTech != nullptr && pPt != nullptr && m_pUISystem != nullptr) {
    // Climbs from the picked window through its parents, so a point on a child of the deck also
    // counts as the deck.
    for (const CGWBase* pWnd = m_pUISystem->PickWindow(pPt); pWnd != nullptr; pWnd = pWnd->GetParent())
      if (pWnd == &pTech->Deck()) return kWndSkillDeck;
  }
  return Listed(nTarget, {6, 7, 9, 26, 33}) ? nTarget : kRefused;
}

int32_t CGWUIManager::GetSkillDeckDropTarget(const POINT* pPt, uint32_t dwSource) const {
  if (dwSource != kFromDeck) return kRefused;
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, false);
  return Listed(nTarget, {6, 7, 26}) ? nTarget : kRefused;
}

int32_t CGWUIManager::GetEmoteDropTarget(const POINT* pPt, uint32_t dwSource) const {
  if (dwSource != kFromEmote) return kRefused;
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, false);
  return Listed(nTarget, {6, 7, 26}) ? nTarget : kRefused;
}

int32_t CGWUIManager::GetMacroDropTarget(const POINT* pPt, uint32_t dwSource) const {
  if (dwSource != kFromMacro) return kRefused;
  const int32_t nTarget = PickTarget(m_pUISystem, pPt, false);
  return Listed(nTarget, {6, 7}) ? nTarget : kRefused;
}

bool CGWUIManager::GetInventoryUtlDropAction(uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                                             uint32_t* pAction, int32_t* pSlot) const {
  // Both outputs start as refused, so a false return below leaves -1 in them unless a step wrote
  // something first.
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  if (dwSource != kFromInventory) return false;
  // A trade drop has no slot, so -1 stays there although the action is accepted.
  if (nTarget == kWndTrade) return TradeOpenAndUnlocked() && Accept(pAction, pSlot, kDropToTrade, kRefused);
  // Money over the strip's own trash area is thrown away.
  const CGWInventoryFrame* pInventory = GetInventoryFrm();
  return nTarget == kWndInventory && pInventory != nullptr && pPt != nullptr && pInventory->IsIdle() &&
         pInventory->IsOverTrashArea(*pPt) && Accept(pAction, pSlot, kDropDestroy, 0);
}

// Decides by source first and target second. The key must name an item the source still holds,
// since the item can vanish during the drag. Callers need both the result and the action, because
// some paths return true without setting an action.
bool CGWUIManager::GetItemDropAction(const uint32_t* pItemKey, uint32_t dwSource, int32_t nTarget,
                                     const POINT* pPt, uint32_t* pAction, int32_t* pSlot) const {
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  const CActorCl* pOwn = OwnActor();
  if (pItemKey == nullptr || IsZeroKey(pItemKey) || pOwn == nullptr) return false;
  if (dwSource < kFromInventory || dwSource > kFromGrowthTransfer) return false;
  const t_ItemKey key = ToKey(pItemKey);
  // While synthesis, elemental synthesis or repair is open only its own
  // window takes items.
  const CGWRepair* pRepair = GetRepairFrm();
  const CGWRefine* pRefine = GetRefineFrm();
  const CGWElementalRefine* pElm = GetElmRefineFrm();
  const bool bRepairOpen = pRepair != nullptr && pRepair->IsOpen();
  // With the synthesis window open, a drop on the elemental window is refused, and the other way
  // round. An open repair window refuses every target. Only the inventory and equipment cases
  // below apply these checks.
  const bool bOpenElsewhere = (pRefine != nullptr && pRefine->IsOpen() && nTarget != kWndRefine) ||
                              (pElm != nullptr && pElm->IsOpen() && nTarget != kWndElmRefine);
  // A material slot of the synthesis window under the point.
  const auto material = [&] {
    // A hit needs the window, a point and a slot of 0 or more; otherwise the outputs stay refused.
    const int slot = pRefine != nullptr && pPt != nullptr ? pRefine->HitTestMaterialSlot(*pPt) : -1;
    return slot >= 0 && Accept(pAction, pSlot, kDropMaterial, slot);
  };
  switch (dwSource) {
    case kFromInventory:
      // This lookup also guards the later one for the inventory target, whose result is
      // dereferenced without another test.
      if (pOwn->m_pItems == nullptr || pOwn->m_pItems->FindByKey(key) == nullptr || bRepairOpen || bOpenElsewhere)
        return false;
      if (!InRange(nTarget, 0, kWndRefine)) return false;
      if (nTarget == kField) return Accept(pAction, pSlot, kDropToField, kRefused);
      if (nTarget == kWndTrade)
        return TradeOpenAndUnlocked() && Accept(pAction, pSlot, kDropToTrade, kRefused);
      if (nTarget == kWndBank) {
        // The action is written before the bank is asked, so a refusal by the bank still leaves
        // kDropToBank in the output. The return value alone tells whether the drop counts.
        Accept(pAction, pSlot, kDropToBank, kRefused);
        return BankAcceptsFromInventory(key);
      }
      // Accepted without an action: the outputs keep the preset -1, and the caller must expect
      // that together with true.
      if (nTarget == kWndElmRefine) return true;
      if (nTarget == kWndInventory)
        return InventoryItemAnswer(GetInventoryFrm(), *pOwn->m_pItems->FindByKey(key), pPt, pAction, pSlot);
      if (nTarget == kWndScut || nTarget == kWndBtlScut) return ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
      if (nTarget == kWndRefine) return material();
      return nTarget == kWndMacroEdit && MacroLineAnswer(*this, pPt, pAction, pSlot);
    case kFromEquipment:
      // The same checks as for carried items, but against the equipment. The field, the trade, the
      // bank and the macro editor are no targets for a worn item.
      if (pOwn->m_pEquipment == nullptr || pOwn->m_pEquipment->FindItem(key) == nullptr || bRepairOpen ||
          bOpenElsewhere)
        return false;
      if (!InRange(nTarget, kWndInventory, kWndRefine)) return false;
      if (nTarget == kWndElmRefine) return true;
      // True lets the trash area answer with destroy; the bank case below passes false.
      if (nTarget == kWndInventory) return ItemBackAnswer(GetInventoryFrm(), pPt, true, pAction, pSlot);
      if (nTarget == kWndScut || nTarget == kWndBtlScut) return ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
      if (nTarget == kWndRefine) return material();
      return false;
    case kFromBank:
      return nTarget == kWndInventory && ItemBackAnswer(GetInventoryFrm(), pPt, false, pAction, pSlot);
    case kFromGrowthTransfer:
      // Neither target nor point matters for this source; the state of the trade alone decides.
      return TradeOpenAndUnlocked() && Accept(pAction, pSlot, kDropGrowthTrade, kRefused);
    default:
      return false;
  }
}

// The technique must still be in the own actor's list. What the drop does then depends on the
// target window, with the range check throwing out far-off ids first.
bool CGWUIManager::GetTechDropAction(uint32_t dwTechId, uint32_t dwSource, int32_t nTarget,
                                     const POINT* pPt, uint32_t* pAction, int32_t* pSlot) const {
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  const CActorCl* pOwn = OwnActor();
  if (pOwn == nullptr || dwTechId == 0 || dwSource != kFromTech) return false;
  if (pOwn->m_pTechs == nullptr || pOwn->m_pTechs->Find(dwTechId) == nullptr) return false;
  if (!InRange(nTarget, kWndScut, kWndSkillDeck)) return false;
  // Over the technique window itself the drop is taken; over its waste bin
  // it forgets the technique.
  if (nTarget == kWndTech) {
    // Outside the bin the result is true with the action still at -1, so the drop is taken and
    // nothing follows from it. Only the bin sets kDropTechTrash.
    const auto* pTech = dynamic_cast<const CGWTechFrame*>(GetPlayWindow(kWndTech));
    if (pTech != nullptr && pPt != nullptr && pTech->IsInTrash(pPt->x, pPt->y))
      Accept(pAction, pSlot, kDropTechTrash, kRefused);
    return true;
  }
  if (nTarget == kWndScut || nTarget == kWndBtlScut) return ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
  if (nTarget == kWndSkillDeck) return DeckSlotAnswer(*this, pPt, pAction, pSlot);
  return nTarget == kWndMacroEdit && MacroLineAnswer(*this, pPt, pAction, pSlot);
}

// Takes no technique id and checks none; the own actor has to exist, and the answer comes from the
// bar slot or macro line under the point.
bool CGWUIManager::GetSkillDeckDropAction(uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                                          uint32_t* pAction, int32_t* pSlot) const {
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  if (OwnActor() == nullptr || dwSource != kFromDeck) return false;
  if (nTarget == kWndScut || nTarget == kWndBtlScut) return ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
  return nTarget == kWndMacroEdit && MacroLineAnswer(*this, pPt, pAction, pSlot);
}

// The emote's number plays no part in the answer, so every emote has the same targets: both bars
// and the macro editor.
bool CGWUIManager::GetEmoteDropAction(uint32_t /*dwEmote*/, uint32_t dwSource, int32_t nTarget,
                                      const POINT* pPt, uint32_t* pAction, int32_t* pSlot) const {
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  if (OwnActor() == nullptr || dwSource != kFromEmote) return false;
  if (nTarget == kWndScut || nTarget == kWndBtlScut) return ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
  return nTarget == kWndMacroEdit && MacroLineAnswer(*this, pPt, pAction, pSlot);
}

bool CGWUIManager::GetMacroDropAction(uint32_t /*dwMacro*/, uint32_t dwSource, int32_t nTarget,
                                      const POINT* pPt, uint32_t* pAction, int32_t* pSlot) const {
  Accept(pAction, pSlot, static_cast<uint32_t>(kRefused), kRefused);
  if (OwnActor() == nullptr || dwSource != kFromMacro) return false;
  // Unlike emotes and techniques, a macro can go only onto a bar; the macro editor is refused as a
  // target.
  return (nTarget == kWndScut || nTarget == kWndBtlScut) && ScutSlotAnswer(*this, nTarget, pPt, pAction, pSlot);
}
