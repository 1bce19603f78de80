// The inventory window in the play screen: the pages filled from the own
// items by kind, and the requests its double click and its drops send, laid
// out field by field as the request tables give them.
#include <gtest/gtest.h>

#include "InventoryFixture.h"

#include "CGWRepair.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWInventoryFrame.h"
#include "CGWEquipWnd.h"
#include "CGWNumInputFrame.h"
#include "CItemRecordCl.h"
#include "ItemWindowOwners.h"
#include "UiInput.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace questiontest;
using namespace inventorytest;

// Drives the own character's inventory window by handing it the notifications its controls send,
// then checks the window state and the raw bytes of the requests. The pointer position is part of
// the input: DropAt moves it first, because the drop command names no target. A move goes out as
// message 84, a use as 85 and a destruction as 86. The windows show a copy of the character's
// lists, so a test that changes a list must forward OwnItemWindows before the pages or slots
// follow.
TEST(InventoryPages, EachKindStandsOnTheAllPageAndItsFilterPages) {
  const struct {
    uint32_t kind, pages;
  } cases[] = {{0, 0x1},     {0x1, 0x3},  {0x4, 0x3},  {0x8, 0x5},   {0x100, 0x9},
               {0x109, 0xF}, {0x10, 0x11}, {0x80, 0x11}, {0xF, 0x7}, {0x100000, 0x1}};
  // The result is a bit mask with bit n for page n; bit 0, the page of all items, is set in each
  // case. A kind with several bits gathers their pages: 0x109 is 0x100, 0x8 and 0x1, so pages 3, 2
  // and 1 join page 0 and give 0xF.
  for (const auto& c : cases) EXPECT_EQ(CGWInventoryFrame::PagesOfKind(c.kind), c.pages) << std::hex << c.kind;
}

TEST_F(InventoryFrame, TheOwnItemsFillThePagesByKindAndTheStripShowsTheMoney) {
  // The sword and the potion stand here in the order of their insertion; the worn helm is not
  // counted, as it sits in the equipment map.
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 2);
  EXPECT_EQ(inventory->Page(1).GetItemCount(), 1);  // the sword
  EXPECT_EQ(inventory->Page(2).GetItemCount(), 1);  // the potion
  EXPECT_EQ(inventory->Page(3).GetItemCount(), 0);
  EXPECT_EQ(inventory->Page(4).GetItemCount(), 0);
  EXPECT_EQ(inventory->Page(0).GetItem(1)->count, 5) << "a stack shows its count";
  EXPECT_EQ(inventory->Page(0).GetItem(0)->count, 0);
  EXPECT_EQ(inventory->Page(0).GetItem(0)->iconId, 7u);
  EXPECT_EQ(inventory->Page(1).GetItem(0)->data[0], inventory->Page(0).GetItem(0)->data[0]);
  EXPECT_EQ(inventory->Strip().MoneyBox().AmountText(), u"1234");
  t_ItemKey potion;
  std::copy(kPotion, kPotion + 4, potion.m_adwWords);
  // Removal goes by key and reaches both pages that show the potion: page 0 falls from 2 to 1 and
  // page 2 from 1 to 0.
  EXPECT_TRUE(inventory->RemoveItem(potion));
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 1);
  EXPECT_EQ(inventory->Page(2).GetItemCount(), 0);
}

TEST_F(InventoryFrame, TheSwordDroppedOnTheEquipmentAsksToWearIt) {
  DropAt(0, EquipPoint());
  const auto sent = Sent(84);
  // From the carried items at index 0, one item, to the equipment's slot 1, no target item.
  ExpectOne(sent, 28, kSword, {{16, kOwnFloor}, {44, 2}, {48, 0}, {52, 1}, {56, 4}, {60, 1}, {64, 0}, {68, 0},
                               {72, 0}, {76, 0}});
  EXPECT_EQ(U64At(sent[0], 20), kOwnId);
}

TEST_F(InventoryFrame, ThePotionOverTheEquipmentIsRefused) {
  DropAt(1, EquipPoint());
  EXPECT_TRUE(Sent(84).empty());
}

TEST_F(InventoryFrame, ADoubleClickUsesThePotion) {
  const RECT& c = inventory->Page(0).ClientRectScreen();
  POINT cell{38 + 10, 10};  // the second cell of the first row, client coordinates
  // Cells are 38 wide, so x 48 lies in the second one. The command takes client coordinates but
  // the pointer needs screen coordinates, hence the page's corner is added here.
  MouseAt({c.left + cell.x, c.top + cell.y});
  ASSERT_EQ(inventory->Page(0).ItemFromPoint(&cell), 1);
  EXPECT_EQ(inventory->OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&cell), &inventory->Page(0)),
            GW_RESULT_HANDLED);
  ExpectOne(Sent(85), 40, kPotion, {{56, 2}, {60, 1}, {64, 0}});
}

TEST_F(InventoryFrame, AStackOnTheTrashAsksHowManyAndDestroysThatMany) {
  DropAt(1, TrashPoint());
  CGWNumInputFrame* keypad = inventory->CountKeypad();
  ASSERT_NE(keypad, nullptr);
  EXPECT_FALSE(inventory->IsIdle());
  EXPECT_EQ(keypad->Minimum(), 1);
  EXPECT_EQ(keypad->Maximum(), 5);
  EXPECT_EQ(std::u16string(keypad->EntryText()), u"5");
  // Busy: the tabs do not switch.
  EXPECT_EQ(inventory->OnCommand(91, 2, 0, 0, nullptr), GW_RESULT_FAIL);
  // The first digit replaces the proposed 5: the count sent at 44 is 3, not 53 cut down to the
  // maximum of 5.
  keypad->PostNotify(keypad, GWBN_CLICKED, CGWNumInputFrame::kDigit0 + 3, 0, 0, nullptr);
  keypad->PostNotify(keypad, GWBN_CLICKED, CGWNumInputFrame::kOk, 0, 0, nullptr);
  EXPECT_EQ(inventory->CountKeypad(), nullptr);
  ExpectOne(Sent(86), 28, kPotion, {{44, 3}, {48, 2}, {52, 1}});  // three of the carried item at index 1
}

TEST_F(InventoryFrame, TheSwordOnTheFieldIsDroppedAtOnce) {
  // The fixture has switched the drop confirmation off and the sword counts 1, so neither a box
  // nor the keypad comes up. The field has no slots, so the request holds 0xFFFFFFFF at 60 where a
  // slot or index would stand.
  DropAt(0, POINT{50, 500});
  ExpectOne(Sent(84), 28, kSword, {{44, 2}, {48, 0}, {52, 1}, {56, 0x2000}, {60, 0xFFFFFFFF}});
}

TEST_F(InventoryFrame, ATabShowsItsPageAloneAndReordersThereSendAllPageIndexes) {
  EXPECT_EQ(inventory->OnCommand(91, 2, 0, 0, nullptr), GW_RESULT_HANDLED);
  EXPECT_EQ(inventory->CurrentPage(), 2);
  for (int n = 0; n < CGWInventoryFrame::kPageCount; ++n)
    EXPECT_EQ((inventory->Page(n).GetStyle() & GWS_VISIBLE) != 0, n == 2) << n;
  // The potion is item 0 of the tools page and item 1 of all items; moving it to the end of the
  // tools page moves it to the end of all items.
  EXPECT_EQ(inventory->OnCommand(GWIVN_MOVE, 0, 1, 0, &inventory->Page(2)), GW_RESULT_FAIL)
      << "the page waits for the server";
  // Page index 0 becomes list index 1 at 48, and position 1, just past the page's single item,
  // becomes 2 at 60, the length of the whole list. 0xFFFFFFFF at 52 moves the stack whole.
  ExpectOne(Sent(84), 28, kPotion, {{44, 2}, {48, 1}, {52, 0xFFFFFFFF}, {56, 2}, {60, 2}, {64, 0}});
}

TEST_F(InventoryFrame, TheStripsTrashAreaHasItsEdgesAndItsMoneyIsNeverDragged) {
  const RECT& c = inventory->Strip().ClientRectScreen();
  const struct {
    int x, y;
    bool inside;
  } points[] = {{8, 86, true}, {71, 149, true}, {72, 100, false}, {40, 150, false}, {7, 100, false}};
  // The area is 64 by 64 with its right and bottom edges outside: x runs from 8 to 71 and y from
  // 86 to 149, so 71 counts and 72 does not.
  for (const auto& p : points)
    EXPECT_EQ(inventory->IsOverTrashArea(POINT{c.left + p.x, c.top + p.y}), p.inside) << p.x << "," << p.y;
  CGWMoneyBoxCtrl& box = inventory->Strip().MoneyBox();
  box.OnButtonDown(1, 0, 5, 5);
  EXPECT_FALSE(box.IsDragging());
  EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), nullptr);
}

TEST_F(InventoryFrame, TheServersNewItemListReachesThePages) {
  t_ItemKey sword;
  std::copy(kSword, kSword + 4, sword.m_adwWords);
  ASSERT_TRUE(own->m_pItems->DeleteByKey(sword));
  own->m_pMoney->m_dwAmount = 99;
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 2);
  // The pages keep their copy until this notice arrives, which is why the count above is still 2
  // after the sword has left the list.
  ForwardToItemWindows(manager, ENetOwnerMsg::OwnItemWindows, nullptr, 0);
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 1);
  EXPECT_EQ(inventory->Page(1).GetItemCount(), 0);
  EXPECT_EQ(inventory->Page(2).GetItemCount(), 1);
  EXPECT_EQ(inventory->Strip().MoneyBox().AmountText(), u"99");
}

// Gives the id an equipment slot shows. An empty slot still has a view item whose data[0] is 0,
// while 0xFFFFFFFF means that the view has no item, so a missing view item cannot pass for an
// empty slot.
uint32_t SlotData(CGWInventoryFrame* inventory, uint32_t slot) {
  const CGWIconViewItem* item = inventory->Equipment().Panel().SlotView(slot)->GetItem(0);
  return item != nullptr ? item->data[0] : 0xFFFFFFFF;
}

TEST_F(InventoryFrame, TheServersAnswerToAnEquipMovesTheSwordIntoItsSlot) {
  EXPECT_NE(SlotData(inventory, 3), 0u) << "the helm is worn";
  EXPECT_EQ(SlotData(inventory, 1), 0u);
  const uint32_t swordId = inventory->Page(0).GetItem(0)->data[0];
  t_ItemKey sword;
  std::copy(kSword, kSword + 4, sword.m_adwWords);
  // RemoveByKey hands the record over and Put takes it, so the sword is in one place at a time.
  // Its id was read beforehand, while page 0 still showed it.
  own->m_pEquipment->Put(1, own->m_pItems->RemoveByKey(sword), true);
  ForwardToItemWindows(manager, ENetOwnerMsg::OwnItemWindows, nullptr, 0);
  EXPECT_EQ(SlotData(inventory, 1), swordId);
  EXPECT_EQ(inventory->Equipment().Panel().SlotView(1)->GetItem(0)->iconId, 7u);
  EXPECT_EQ(inventory->Page(1).GetItemCount(), 0) << "no equipment is carried now";
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 1);
}

TEST_F(InventoryFrame, EquipmentSlotsOutsideOneToSixteenTakeNothing) {
  t_ItemKey helm;
  std::copy(kHelm, kHelm + 4, helm.m_adwWords);
  CGWEquipWnd& panel = inventory->Equipment().Panel();
  EXPECT_FALSE(panel.SetSlotItem(helm, 0, 7, 1, false));
  EXPECT_FALSE(panel.SetSlotItem(helm, 17, 7, 1, false));
  EXPECT_FALSE(panel.SetSlotItem(t_ItemKey{}, 2, 7, 1, false));
  // Clearing goes by key and needs no slot number; once slot 3 shows 0, the same call finds
  // nothing.
  EXPECT_TRUE(panel.ClearSlotItem(helm));
  EXPECT_EQ(SlotData(inventory, 3), 0u);
  EXPECT_FALSE(panel.ClearSlotItem(helm)) << "no slot shows it now";
}

TEST_F(InventoryFrame, TheJobPicksTheShieldOrTheSpecialSlotAtTheirSharedPlace) {
  for (uint32_t job : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(job);
    ASSERT_TRUE(manager->InitPlayMain());
    inventory = manager->GetInventoryFrm();
    own->m_adwCharaKind[5] = job;
    CGWEquipWnd& panel = inventory->Equipment().Panel();
    panel.ApplyCharaType();
    // Jobs 1 and 3 show slot 15 and hide slot 4, and jobs 2 and 5 do the reverse, so one of the
    // two is visible in each round.
    const bool shieldHidden = job == 1 || job == 3;
    EXPECT_EQ((panel.SlotView(4)->GetStyle() & GWS_VISIBLE) == 0, shieldHidden);
    EXPECT_EQ((panel.SlotView(15)->GetStyle() & GWS_VISIBLE) == 0, !shieldHidden);
  }
}

TEST_F(InventoryFrame, TheHelmDraggedBackAmongTheItemsAsksToTakeItOff) {
  MouseAt(POINT{inventory->Page(0).ClientRectScreen().left + 2, inventory->Page(0).ClientRectScreen().top + 2});
  CGWIconViewCtrl* slot = inventory->Equipment().Panel().SlotView(3);
  inventory->Equipment().Panel().OnCommand(GWIVN_DROP, 0, 0, 0, slot);
  // From the equipment's slot 3, all of it, to the carried items before item 0.
  ExpectOne(Sent(84), 28, kHelm, {{44, 4}, {48, 3}, {52, 0xFFFFFFFF}, {56, 2}, {60, 0}, {64, 0}});
}

TEST_F(InventoryFrame, TheHelmOverTheTrashIsNotDestroyed) {
  MouseAt(TrashPoint());
  CGWIconViewCtrl* slot = inventory->Equipment().Panel().SlotView(3);
  inventory->Equipment().Panel().OnCommand(GWIVN_DROP, 0, 0, 0, slot);
  EXPECT_TRUE(Sent(84).empty());
  EXPECT_TRUE(Sent(86).empty());
}

TEST_F(InventoryFrame, ADoubleClickOnTheHelmUsesItFromItsSlot) {
  CGWIconViewCtrl* slot = inventory->Equipment().Panel().SlotView(3);
  POINT pt{5, 5};
  inventory->Equipment().Panel().OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&pt), slot);
  // Slot 3 comes from the view that sent the command, not from the 1 passed with it.
  ExpectOne(Sent(85), 40, kHelm, {{56, 4}, {60, 3}});
}

TEST_F(InventoryFrame, WhileTheRepairWindowIsOpenADoubleClickUsesNothing) {
  CGWRepair* repair = manager->GetRepairFrm();
  ASSERT_NE(repair, nullptr);
  repair->Open();
  POINT cell{38 + 10, 10};
  // Both ways to a use are tried while the window is open, the carried potion and the worn helm.
  // The potion call is repeated unchanged after Close, so its single request shows what had held
  // it back.
  inventory->OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&cell), &inventory->Page(0));
  POINT pt{5, 5};
  inventory->Equipment().Panel().OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&pt),
                                           inventory->Equipment().Panel().SlotView(3));
  EXPECT_TRUE(Sent(85).empty());
  repair->Close();
  inventory->OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&cell), &inventory->Page(0));
  EXPECT_EQ(Sent(85).size(), 1u) << "closed, it holds nothing back";
}

TEST_F(InventoryFrame, TheEndOfPlayClosesAnOpenKeypad) {
  DropAt(1, TrashPoint());
  CGWNumInputFrame* keypad = inventory->CountKeypad();
  ASSERT_NE(keypad, nullptr);
  // The release marks the keypad for destruction, and its pointer must not be used after
  // DestroyPendingWindows. TearDown calls ReleasePlayMain again, so that function has to bear a
  // second call.
  manager->ReleasePlayMain();
  EXPECT_TRUE(Ui().IsDestroyPending(keypad));
  Ui().DestroyPendingWindows();
  EXPECT_TRUE(Sent(86).empty());
}

TEST_F(InventoryFrame, HidingTheWindowClosesTheKeypadWithACancel) {
  DropAt(1, TrashPoint());
  ASSERT_NE(inventory->CountKeypad(), nullptr);
  // Hiding has to leave the window idle, or it would come back still refusing to switch tabs.
  inventory->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(inventory->CountKeypad(), nullptr);
  EXPECT_TRUE(inventory->IsIdle());
  EXPECT_TRUE(Sent(86).empty());
}

}  // namespace
