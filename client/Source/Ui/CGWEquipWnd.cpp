/*
 * Shows the equipped items in one-item icon views and turns input on them into tips, information
 * windows and requests. Each view keeps a permanent item 0 whose data[0] is an id standing for the
 * item's key, with 0 for an empty slot. The id map in the game context links both directions:
 * SetSlotItem turns a key into an id, SlotKey turns it back. A notification passes from OnCommand
 * through SlotOf to a slot number, then through SlotKey to the key and, where details are needed,
 * through SlotRecord to the own actor's equipment.
 */
#include "CGWEquipWnd.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CGWDrawContext.h"
#include "CGWImageSrcManager.h"
#include "CGWInventoryFrame.h"
#include "CGWSkinPartName.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CItemKeyIdMap.h"
#include "CUIRequestCl.h"
#include "Craft/CraftDrops.h"
#include "Item/ItemNames.h"
#include "Item/ItemWindowData.h"
#include "BoundedText.h"
#include "CGWIconViewDrawInfo.h"
#include "CItemDataCl.h"
#include "ItemWindowCommon.h"
#include "SysMsgOutput.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>

#include <algorithm>

namespace {

constexpr char kSkinFile[] = "ui\\equip.bcv";
// The numbers are the part ids that kPlaces refers to, and the entry with kEnd closes the table.
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IDX_EQUIP_WEAPON", 306}, {"GW_IDX_EQUIP_ARMOR", 307},  {"GW_IDX_EQUIP_SHIELD", 308},
    {"GW_IDX_EQUIP_HEAD", 309},   {"GW_IDX_EQUIP_LEG", 310},    {"GW_IDX_EQUIP_MANTLE", 311},
    {"GW_IDX_EQUIP_RING", 312},   {"GW_IDX_EQUIP_NECK", 313},   {"GW_IDX_EQUIP_ACC", 314},
    {"GW_IDX_EQUIP_HAND", 315},   {"GW_IDX_EQUIP_UQHEAD", 316}, {"GW_IDX_EQUIP_UQBODY", 317},
    {"GW_IDX_EQUIP_GH", 318},     {"GW_IDX_EQUIP_GUILD", 319},  {"dummy", CGWSkinPartName::kEnd},
};

struct SlotPlace {
  int x, y;        // the view
  uint32_t part;   // its picture, 0 for none of its own
};
// Slots 1 to 16; each picture lies one pixel up and left of its view.
constexpr SlotPlace kPlaces[CGWEquipWnd::kSlotCount] = {
    {101, 57, 306}, {149, 57, 307}, {91, 13, 309},   {197, 57, 308}, {11, 101, 312}, {139, 13, 313},
    {107, 101, 315}, {59, 101, 310}, {187, 13, 314}, {155, 101, 311}, {119, 155, 316}, {71, 155, 317},
    {51, 199, 318},  {99, 199, 318},  {197, 57, 0},   {203, 101, 319},
};
// The slot pictures in drawing order.
constexpr uint32_t kDrawOrder[] = {3, 6, 9, 1, 2, 4, 5, 8, 7, 10, 16, 12, 11, 13, 14};
// The guild picture sits at (204, 100), not one pixel off its view.
constexpr POINT kGuildPicture{204, 100};

constexpr uint32_t kSlotStyle = 0x8000024;
// The equipment's number as a drag source in the drop calls; the item information uses a different
// number for the same place.
constexpr uint32_t kFromEquipment = 3;
constexpr int32_t kFromEquipmentInfo = 4;  // the item information's source

CGameContextCl* Context() { return GetGameContext(); }

}  // namespace

int CGWEquipWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBackColor(0);
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  // Slots count from 1 but the arrays from 0: slot 16 uses m_Slots[15], kPlaces[15] and control id
  // 3015.
  for (uint32_t s = 1; s <= kSlotCount; ++s) {
    CGWIconViewCtrl& view = m_Slots[s - 1];
    const SlotPlace& place = kPlaces[s - 1];
    if (!view.Create(GetUISystem(), nullptr, place.x, place.y, 38, 38, kSlotStyle, 0, this, nullptr,
                     kFirstSlotId + s - 1, 0, 0)) {
      return GW_RESULT_FAIL;
    }
    view.SetMaxItemCount(1);
    view.SetCellSize(&cell);
    view.SetItemSize(&item);
    view.SetIconSize(&icon);
    view.InsertItem(-1, CGWInventoryFrame::kItemIconSet, 0, 0, u"", 0, 0, 0);
  }
  EnableUpdate(true);
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  // One pixel high at y 146, between the slot row that ends at 139 and the one that starts at 155.
  if (!m_Separator.Create(GetUISystem(), nullptr, 0, 146, 240, 1, 0x10000024, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

void CGWEquipWnd::SetCharaModel(const CActorCl& actor) {
  for (uint8_t figure = 0; figure < 2; ++figure) m_Figures[figure].Setup(actor, figure, false);
}

// Motion advances with updates and not with draws, so a figure that is not drawn still moves on.
int CGWEquipWnd::OnUpdate() {
  for (CCharaModelView& figure : m_Figures) figure.StepMotion();
  return GW_RESULT_HANDLED;
}

// Draws only the two figures; the slot pictures come from DrawSkinBackground. The figures' places
// are offsets from the panel's corner on the screen, and nothing is drawn while no part of the
// panel is visible.
int CGWEquipWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (ctx == nullptr || qvk::CNRect(VisibleClientRect()).IsRectEmpty()) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  m_Figures[0].Draw(ctx->m_pd3dDevice, c.left + 50, c.top + 96);
  m_Figures[1].Draw(ctx->m_pd3dDevice, c.left + 196, c.top + 236);
  return GW_RESULT_HANDLED;
}

CGWIconViewCtrl* CGWEquipWnd::SlotView(uint32_t slot) {
  return slot >= 1 && slot <= kSlotCount ? &m_Slots[slot - 1] : nullptr;
}

// Compares addresses, so any other sender, the separator included, gives 0, and OnCommand hands
// its message to the base.
uint32_t CGWEquipWnd::SlotOf(const CGWBase* sender) const {
  for (uint32_t s = 1; s <= kSlotCount; ++s)
    if (sender == &m_Slots[s - 1]) return s;
  return 0;
}

// Overwrites the slot's permanent item with the id of the key. Returns false and leaves the slot
// untouched when the key is zero, the slot lies outside 1 to 16 or the id map is missing; emptying
// a slot is the work of ClearSlotItem.
bool CGWEquipWnd::SetSlotItem(const t_ItemKey& key, uint32_t slot, uint32_t icon, int32_t count, bool showCount) {
  CGameContextCl* context = Context();
  CGWIconViewCtrl* view = SlotView(slot);
  if (key.IsZero() || view == nullptr || context == nullptr || context->m_pItemKeyIds == nullptr) return false;
  CGWIconViewItem* item = view->GetItem(0);
  if (item == nullptr) return false;
  item->data[0] = context->m_pItemKeyIds->GetOrAddId(key);
  item->data[1] = 0;
  item->iconId = icon;
  // A count that is not to be shown is stored as 0: 12 with showCount false becomes 0.
  item->count = showCount ? count : 0;
  return true;
}

// Finds the slot by the item's key, not by number, and empties the first match. Returns false when
// the key has no id or no slot holds it.
bool CGWEquipWnd::ClearSlotItem(const t_ItemKey& key) {
  const CGameContextCl* context = Context();
  const uint32_t id = context != nullptr && context->m_pItemKeyIds != nullptr && !key.IsZero()
                          ? context->m_pItemKeyIds->FindId(key)
                          : 0;
  // Empty slots carry 0 in data[0], so searching for id 0 would match the first empty slot and
  // report success.
  if (id == 0) return false;
  for (CGWIconViewCtrl& view : m_Slots) {
    CGWIconViewItem* item = view.GetItem(0);
    if (item == nullptr || item->data[0] != id) continue;
    item->data[0] = 0;
    item->iconId = 0;
    item->count = 0;
    return true;
  }
  return false;
}

void CGWEquipWnd::ClearAllSlots() {
  for (CGWIconViewCtrl& view : m_Slots) {
    view.DeleteAllItems();
    // Puts the empty item back at once, because the setters and SlotKey rely on item 0 being
    // there.
    view.InsertItem(-1, CGWInventoryFrame::kItemIconSet, 0, 0, u"", 0, 0, 0);
  }
}

void CGWEquipWnd::ApplyCharaType() {
  const CActorCl* own = GetOwnItemActor();
  if (own == nullptr) return;
  const uint32_t job = own->m_adwCharaKind[5];
  // HiddenSlotOfJob returns 4 or 15, both valid, so SlotView cannot give null here. For job 3 it
  // hides slot 4 and leaves the view of slot 15 at the shared place (197, 57).
  SlotView(HiddenSlotOfJob(job))->ShowWindow(GW_SW_HIDE);
}

// Passing null, or a window that is not one of the slots, clears the selection in all of them.
void CGWEquipWnd::ClearSlotSelection(const CGWBase* keep) {
  for (CGWIconViewCtrl& view : m_Slots) {
    if (&view == keep) continue;
    if (CGWIconViewItem* item = view.GetItem(0)) item->flags &= ~GWIVF_SELECTED;
  }
}

// Returns a zero key for a slot out of range, an empty slot or a missing id map, so callers need
// only test IsZero.
t_ItemKey CGWEquipWnd::SlotKey(uint32_t slot) const {
  const CGameContextCl* context = Context();
  const CGWIconViewItem* item = slot >= 1 && slot <= kSlotCount ? m_Slots[slot - 1].GetItem(0) : nullptr;
  if (item == nullptr || item->data[0] == 0 || context == nullptr || context->m_pItemKeyIds == nullptr) return {};
  return context->m_pItemKeyIds->GetKey(item->data[0]);
}

int CGWEquipWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const uint32_t slot = SlotOf(sender);
  CGWUISystem* ui = GetUISystem();
  if (slot == 0) return CGWBase::OnCommand(code, a, b, c, sender);
  switch (code) {
    case GWIVN_PRESS:
      if (ui != nullptr) ui->PlayUISound4();
      return GW_RESULT_HANDLED;
    case GWIVN_MOVE:
      return GW_RESULT_FAIL;
    case GWIVN_DRAGQUERY: {
      // The comma expression puts out the message first and then returns the failure; an open shop
      // refuses the drag without a message.
      if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
      if (itemwnd::ShopShown()) return GW_RESULT_FAIL;
      // Clears the other slots and then the inventory pages, so that the selection stays with the
      // view the drag starts from.
      ClearSlotSelection(sender);
      CGameContextCl* context = Context();
      CGWInventoryFrame* inventory =
          context != nullptr && context->m_pUIManager != nullptr ? context->m_pUIManager->GetInventoryFrm() : nullptr;
      if (inventory != nullptr) inventory->ClearPageSelection();
      return GW_RESULT_HANDLED;
    }
    case GWIVN_DROP:
      return OnSlotDropped(slot, static_cast<int>(a), b == 1);
    case GWIVN_DBLCLK: {
      const t_ItemKey key = SlotKey(slot);
      CGameContextCl* context = Context();
      // Nothing is used while crafting is busy or a shop is shown; these cases return 0 where a
      // sent request returns GW_RESULT_HANDLED.
      if (itemwnd::CraftBusy() || itemwnd::ShopShown()) return 0;
      if (a != 1 || key.IsZero() || context == nullptr || context->m_pUIRequest == nullptr) return 0;
      context->m_pUIRequest->SendItemUse(ToUIItemKey(key), CUIRequestCl::kEquipment, static_cast<int32_t>(slot), 0,
                                         0);
      return GW_RESULT_HANDLED;
    }
    case GWIVN_OTHERDOWN:
      return a == 2 ? ShowSlotInfo(slot) : 0;
    case GWIVN_DRAWINFO:
      // For this code b is the address of the structure to fill in.
      return FillSlotTip(slot, reinterpret_cast<CGWIconViewDrawInfo*>(b));
    case GWIVN_PREDRAW:
      return 0;
    default:
      return CGWBase::OnCommand(code, a, b, c, sender);
  }
}

// Looks the item up anew by its key on each call, so the pointer need not be kept. It is null when
// the slot still shows an item that the actor's equipment does not hold.
const CItemRecordCl* CGWEquipWnd::SlotRecord(uint32_t slot) const {
  const CActorCl* own = GetOwnItemActor();
  const t_ItemKey key = SlotKey(slot);
  return own != nullptr && own->m_pEquipment != nullptr && !key.IsZero() ? own->m_pEquipment->FindItem(key) : nullptr;
}

// An empty slot answers 0, while a filled slot without a record answers GW_RESULT_FAIL.
int CGWEquipWnd::ShowSlotInfo(uint32_t slot) {
  if (SlotKey(slot).IsZero()) return 0;
  const CItemRecordCl* record = SlotRecord(slot);
  if (record == nullptr) return GW_RESULT_FAIL;
  itemwnd::ShowItemInfo(record, kFromEquipmentInfo, static_cast<int32_t>(slot), 0);
  return GW_RESULT_HANDLED;
}

// An empty slot's tip is the slot's name alone; a filled one puts the slot's name, a colon and the
// item's name together as the title.
int CGWEquipWnd::FillSlotTip(uint32_t slot, CGWIconViewDrawInfo* info) {
  if (info == nullptr) return GW_RESULT_FAIL;
  const std::u16string name = GetEquipSlotName(static_cast<int32_t>(slot));
  if (SlotKey(slot).IsZero()) {
    // The buffer belongs to the caller, so the copy is bounded by textMax and skipped when there
    // is no room at all.
    if (info->text != nullptr && info->textMax > 0) NStrCopyWN(info->text, info->textMax, name.c_str(), info->textMax);
    return GW_RESULT_HANDLED;
  }
  const CItemRecordCl* record = SlotRecord(slot);
  if (record == nullptr) return GW_RESULT_FAIL;
  itemwnd::FillItemTip(record, name + u":" + record->Name(), info);
  return GW_RESULT_HANDLED;
}

// Decides what dragging an item out of its slot means. It goes from the key to the window under
// the mouse, then to the action there, and only an action that survives these checks becomes an
// equip request. The slot's picture is not changed here.
int CGWEquipWnd::OnSlotDropped(uint32_t slot, int index, bool inside) {
  if (inside || itemwnd::ShopShown()) return 0;
  if (index < 0) return GW_RESULT_HANDLED;
  const t_ItemKey key = SlotKey(slot);
  CGameContextCl* context = Context();
  CGWUISystem* ui = GetUISystem();
  if (key.IsZero() || context == nullptr || context->m_pUIManager == nullptr || ui == nullptr)
    return GW_RESULT_HANDLED;
  const POINT cursor = ui->GetMousePos();
  const int32_t target = context->m_pUIManager->GetItemDropTarget(&cursor, kFromEquipment);
  if (target < 0) return GW_RESULT_HANDLED;
  uint32_t action = 0;
  int32_t targetSlot = 0;
  if (!context->m_pUIManager->GetItemDropAction(key.m_adwWords, kFromEquipment, target, &cursor, &action,
                                                &targetSlot) ||
      action == CGWUIManager::kDropDestroy) {
    ui->PlayUISound(5);  // equipped items are not destroyed
    return GW_RESULT_HANDLED;
  }
  // Craft windows get the first say. Any answer but kNotCraft ends the drop, so that no equip
  // request follows for the same item.
  if (DropOnCraftWindow(*context->m_pUIManager, target, action, targetSlot, key) != CraftDrop::kNotCraft)
    return GW_RESULT_HANDLED;
  ui->PlayUISound4();
  if (context->m_pUIRequest != nullptr) {
    // Source is the equipment and this slot; action and targetSlot, both filled in by
    // GetItemDropAction, name the destination.
    context->m_pUIRequest->SendItemEquip(ToUIItemKey(key), CUIRequestCl::kEquipment, static_cast<int32_t>(slot), -1,
                                         action, targetSlot, t_UIItemKey{});
  }
  return GW_RESULT_HANDLED;
}

int CGWEquipWnd::DrawSkinBackground(CGWDrawContext* ctx) {
  if (ctx == nullptr || qvk::CNRect(VisibleClientRect()).IsRectEmpty()) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  CGWImageSrcManager* images = GetImageSrc();
  // Slot 15 is missing from the order because it has no picture of its own and shares the place of
  // slot 4.
  for (uint32_t slot : kDrawOrder) {
    const SlotPlace& place = kPlaces[slot - 1];
    const POINT at = slot == 16 ? kGuildPicture : POINT{place.x - 1, place.y - 1};
    // Pictures are 40 pixels square around views of 38, which leaves a border of one pixel: slot 1
    // has its view at (101, 57) and its picture from (100, 56) to (140, 96).
    const RECT rc{c.left + at.x, c.top + at.y, c.left + at.x + 40, c.top + at.y + 40};
    images->DrawImage(ctx, place.part, &rc, nullptr);
  }
  return GW_RESULT_HANDLED;
}
