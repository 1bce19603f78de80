/*
 * Fills, draws and handles the mouse for one item panel of the synthesis window. A material
 * arrives through SetFromItemRecord, which finds the own item by its key, checks it and hands its
 * data to SetItem and the two effect lines. SetItem and the effect setters can also be called
 * directly, but they store no key. A right press uses the stored key to look the item up again, so
 * information appears only while the key still names an own item. Reset has to come before a new
 * item, because SetItem opens effect lines and closes none.
 */
#include "CGWRefineItem.h"

#include "CGWIconViewDrawInfo.h"
#include "CraftIconView.h"
#include "CGWImageSrcManager.h"
#include "CGWInventoryFrame.h"
#include "CGWPlayWindows.h"
#include "CGWSkinPartName.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"

#include "CGameContextCl.h"
#include "CItemRecordCl.h"
#include "Craft/OwnItemLookup.h"
#include "GsRecvCommon.h"
#include "Item/ItemInfoDef.h"
#include "ItemMarkIcons.h"
#include "SysMsgOutput.h"

namespace {

const CGWSkinPartName kSkinParts[] = {{"GW_IMG_IDX_ITEMFRAME", CGWRefineItem::kItemFrame},
                                      {"GW_IMG_IDX_RESULT_BACKGROUND", CGWRefineItem::kResultBackground},
                                      {"dummy", CGWSkinPartName::kEnd}};
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kEffectCarrier = 0x4000;
constexpr uint32_t kFromRefine = kWndRefine;
constexpr uint32_t kFromInventory = 2;

// Null both without a game context and without a manager in it, so callers need only one check.
CGWUIManager* Manager() {
  CGameContextCl* game = GsGame();
  return game != nullptr ? game->m_pUIManager : nullptr;
}

}  // namespace

int CGWRefineItem::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (LoadSkinImages("ui\\gousei.bcv", kSkinParts) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  // Each Create runs only if those before it succeeded; one failure skips the rest and fails the
  // panel.
  bool ok = m_Name.Create(ui, u"", 2, 4, 191, 18, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_Efc[0].Create(ui, nullptr, 40, 16, 156, 24, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_Efc[1].Create(ui, nullptr, 40, 38, 156, 24, 0x24, 0, this, this, 0, 0, 0);
  ok = ok && m_Icon.Create(ui, nullptr, 3, 22, 40, 58, 0x8000024, 0, this, this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_Name.SetTextColor(kTextColor);
  SetCraftIconView(m_Icon, SIZE{38, 38}, 1);
  return GW_RESULT_HANDLED;
}

// Returns the panel to its empty state. m_bResultPanel is left alone, so a result panel keeps its
// background when emptied.
void CGWRefineItem::Reset() {
  m_ItemKey = t_ItemKey();
  m_Icon.DeleteAllItems();
  for (CGWRefineItemEfc& efc : m_Efc) efc.Reset();
  m_Name.SetText(u"");
  m_nSlotCount = 0;
}

// Reads the icon back from index 0, where SetItem puts it, so an emptied panel gives 0.
uint32_t CGWRefineItem::Icon() const {
  const CGWIconViewItem* item = m_Icon.GetItem(0);
  return item != nullptr ? item->iconId : 0;
}

void CGWRefineItem::SetItem(uint32_t dwIcon, const char16_t* pszName, int32_t nSlotCount, uint8_t byDamaged) {
  m_Name.SetText(pszName);
  m_Icon.DeleteAllItems();
  m_Icon.InsertItem(0, CGWInventoryFrame::kItemIconSet, dwIcon, 0, pszName, 0, 0, 0);
  m_bDamaged = byDamaged;
  // A count outside 0 to 2 becomes 0 and not the nearest limit: 2 opens both lines, 3 opens
  // neither.
  m_nSlotCount = nSlotCount >= 0 && nSlotCount <= 2 ? nSlotCount : 0;
  if (m_nSlotCount >= 1) m_Efc[0].m_bOpen = 1;
  if (m_nSlotCount == 2) m_Efc[1].m_bOpen = 1;
}

void CGWRefineItem::SetEffectLevel(int which, int32_t level) {
  if (which == 0 || which == 1) m_Efc[which].SetLevel(level);
}

void CGWRefineItem::SetEffectText(int which, const char16_t* pszText) {
  if (which == 0 || which == 1) m_Efc[which].SetText(pszText);
}

// An unknown key returns before Reset and leaves the old contents in place; an item refused later
// leaves the panel empty.
bool CGWRefineItem::SetFromItemRecord(const t_ItemKey& key) {
  const CItemRecordCl* item = FindOwnItem(key);
  if (item == nullptr) return false;
  Reset();
  // The record's effects stand for its open effect slots.
  const bool carrier = (item->Base().m_dwFlags & kEffectCarrier) != 0;
  // Refuses an item with element levels, and one without entries unless it has the carrier flag.
  // No elements, no entries and flag 0x4000 set is accepted.
  if (ItemElementLevels(*item) != 0 || (item->EntryCount() == 0 && !carrier)) {
    PutSysMsgF(14, 65, u"このアイテムは効果合成することができません");
    return false;
  }
  // Has to come after Reset, which clears this flag.
  m_Efc[0].m_bCovered = carrier ? 1 : 0;
  m_ItemKey = key;
  SetItem(item->Base().m_dwIconIndex, item->DisplayName().c_str(), static_cast<int32_t>(item->EntryCount()),
          item->m_bBroken ? 1 : 0);
  t_ItemEntry entry;
  for (uint32_t n = 1; item->GetEntry(n, &entry); ++n) {
    const int i = static_cast<int>(n - 1);
    SetEffectLevel(i, static_cast<int32_t>(entry.m_dwSecond));
    if (i > 1) continue;
    m_Efc[i].SetText(entry.m_Text.c_str());
    // Needed besides SetItem, which takes three or more entries as zero slots and opens no line.
    m_Efc[i].m_bOpen = 1;
  }
  return true;
}

int CGWRefineItem::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (CGWImageSrcManager* images = GetImageSrc()) {
    const RECT& w = WindowRect();
    images->DrawImage(ctx, kItemFrame, &w, nullptr);
    if (m_bResultPanel != 0) {
      // An area 40 wide and 48 high, starting 16 below the top: for a window at 100, 200 it runs
      // from 100, 216 to 140, 264.
      const RECT back{w.left, w.top + 16, w.left + 40, w.top + 64};
      images->DrawImage(ctx, kResultBackground, &back, nullptr);
    }
  }
  // Comes after the images so that they do not cover what the base class draws.
  CGWLayoutFrame::OnDraw(ctx, value);
  return GW_RESULT_HANDLED;
}

// With no visible icon or no own actor the press is passed to the base class; a key that finds no
// item ends in failure.
int CGWRefineItem::OnRightPress(CGWBase* sender) {
  CGWUIManager* manager = Manager();
  if (!m_Icon.IsWindowVisible(false) || GsOwnActor() == nullptr) return CGWLayoutFrame::OnCommand(66, 0, 0, 0, sender);
  const CItemRecordCl* item = FindOwnItem(m_ItemKey);
  if (item == nullptr) return GW_RESULT_FAIL;
  if (manager == nullptr) return GW_RESULT_HANDLED;
  CGWUISystem* ui = GetUISystem();
  if (sender == &m_Icon) {
    if (ui != nullptr) ui->PlayUISound(4);
    manager->ShowItemInfo(item, kFromInventory, 0, 0);
  } else if (sender == &m_Efc[0] || sender == &m_Efc[1]) {
    // The information window is given the line counted from 1, like the record's entries.
    const uint32_t line = sender == &m_Efc[0] ? 1 : 2;
    if (ui != nullptr) ui->PlayUISound(4);
    manager->SetItemInfoRefine(item, kFromInventory, static_cast<int32_t>(line), 0, line);
  }
  return GW_RESULT_HANDLED;
}

// A right press and a draw-info request end here, while a press and a drop do their work and still
// go on to the base class.
int CGWRefineItem::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWIVN_PRESS && sender == &m_Icon && m_Icon.IsWindowVisible(false)) {
    if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(4);
  } else if (code == GWIVN_DROP) {
    // An icon dragged out of the synthesis window leaves its panel.
    CGWUIManager* manager = Manager();
    CGWUISystem* ui = GetUISystem();
    if (manager != nullptr && ui != nullptr) {
      const POINT cursor = ui->GetMousePos();
      if (manager->GetItemDropTarget(&cursor, kFromRefine) != static_cast<int32_t>(kWndRefine)) Reset();
    }
  } else if (code == GWIVN_OTHERDOWN) {
    return OnRightPress(sender);
  } else if (code == GWIVN_DRAWINFO && sender == &m_Icon) {
    auto* info = reinterpret_cast<CGWIconViewDrawInfo*>(b);
    // Writes the mark into the draw info that b points to, at the moment the icon view asks for
    // it.
    if (info != nullptr && m_bDamaged != 0) info->overlayId = GetDamagedMarkIconIndex();
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
