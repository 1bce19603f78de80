// What the UI manager answers for drops onto the inventory that start in
// another window: a banked item comes back at the bag cell under the point
// (never onto the trash area), and money from the strip is thrown away only
// over the trash area; while the shop is shown nothing of the own items
// moves, a restricted drag says why, and a refused bank names the item.
#include <gtest/gtest.h>

#include "CGWBankFrame.h"
#include "CGWEquipWnd.h"
#include "CGWShopFrame.h"
#include "InventoryFixture.h"

#include <string>
#include <vector>

namespace {

using namespace inventorytest;

constexpr uint32_t kBanked[4] = {0x9101, 0x9102, 0x9103, 0x9104};
constexpr uint32_t kFromBank = 16, kFromInventory = 2;
constexpr int32_t kInventoryWnd = 2;

class InventoryDropTargets : public InventoryFrame {
 protected:
  // A point in the bag's cell of that index (first row).
  POINT Cell(int index) const {
    const RECT& c = inventory->Page(0).ClientRectScreen();
    return {c.left + 10 + 38 * index, c.top + 10};
  }
  uint32_t action = 0;
  int32_t slot = 0;
};

TEST_F(InventoryDropTargets, ABankedItemComesBackAtTheCellUnderThePoint) {
  for (int index : {0, 1}) {
    const POINT at = Cell(index);
    EXPECT_TRUE(manager->GetItemDropAction(kBanked, kFromBank, kInventoryWnd, &at, &action, &slot)) << index;
    EXPECT_EQ(action, 0x2u);
    EXPECT_EQ(slot, index);
  }
  const POINT trash = TrashPoint();
  EXPECT_FALSE(manager->GetItemDropAction(kBanked, kFromBank, kInventoryWnd, &trash, &action, &slot))
      << "a banked item is not destroyed";
  const POINT at = Cell(0);
  EXPECT_FALSE(manager->GetItemDropAction(kBanked, kFromBank, 6, &at, &action, &slot)) << "only onto the inventory";
  // A keypad running in the inventory makes it busy: nothing comes in.
  DropAt(1, TrashPoint());
  ASSERT_FALSE(inventory->IsIdle());
  EXPECT_FALSE(manager->GetItemDropAction(kBanked, kFromBank, kInventoryWnd, &at, &action, &slot));
}

TEST_F(InventoryDropTargets, MoneyIsThrownAwayOnlyOverTheTrashArea) {
  const POINT trash = TrashPoint();
  EXPECT_TRUE(manager->GetInventoryUtlDropAction(kFromInventory, kInventoryWnd, &trash, &action, &slot));
  EXPECT_EQ(action, 0x100u);
  EXPECT_EQ(slot, 0);
  const POINT bag = Cell(0);
  EXPECT_FALSE(manager->GetInventoryUtlDropAction(kFromInventory, kInventoryWnd, &bag, &action, &slot));
  EXPECT_EQ(action, 0xFFFFFFFFu);
  EXPECT_EQ(slot, -1);
}

}  // namespace

namespace {

using namespace inventorytest;

// The texts the refusals print.
class InventoryRefusals : public InventoryFrame {
 protected:
  InventoryRefusals() : InventoryFrame({{5102, u"制限中"}, {6812, u"預けられない:%s"}}) {}
  int DragBegin(CGWBase* view) { return inventory->OnCommand(GWIVN_DRAGQUERY, 0, 0, 0, view); }
};

TEST_F(InventoryRefusals, NothingMovesOrIsUsedWhileTheShopIsShown) {
  manager->GetShopFrm()->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(DragBegin(&inventory->Page(0)), GW_RESULT_FAIL);
  CGWEquipWnd& panel = inventory->Equipment().Panel();
  EXPECT_EQ(panel.OnCommand(GWIVN_DRAGQUERY, 0, 0, 0, panel.SlotView(3)), GW_RESULT_FAIL);
  DropAt(0, POINT{50, 500});
  const RECT& c = inventory->Page(0).ClientRectScreen();
  POINT cell{48, 10};
  MouseAt({c.left + cell.x, c.top + cell.y});
  inventory->OnCommand(GWIVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&cell), &inventory->Page(0));
  panel.OnCommand(GWIVN_DBLCLK, 1, 0, 0, panel.SlotView(3));
  EXPECT_TRUE(Sent(84).empty());
  EXPECT_TRUE(Sent(85).empty());
  manager->GetShopFrm()->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(DragBegin(&inventory->Page(0)), GW_RESULT_HANDLED);
}

TEST_F(InventoryRefusals, ARestrictedDragSaysWhy) {
  hooks.m_Own.m_dwStatusFlags = 0x40000;  // item operations restricted
  const size_t before = Lines().size();
  EXPECT_EQ(DragBegin(&inventory->Page(0)), GW_RESULT_FAIL);
  CGWEquipWnd& panel = inventory->Equipment().Panel();
  EXPECT_EQ(panel.OnCommand(GWIVN_DRAGQUERY, 0, 0, 0, panel.SlotView(3)), GW_RESULT_FAIL);
  EXPECT_EQ(LinesSince(before), (std::vector<std::u16string>{u"制限中", u"制限中"}));
}

TEST_F(InventoryRefusals, ABankThatTakesNothingNamesTheItem) {
  // The bank waits for its deposit keypad: it takes no item meanwhile.
  CGWBankFrame* bank = manager->GetBankFrm();
  ASSERT_NE(bank, nullptr);
  bank->ShowWindow(GW_SW_NORMAL);
  bank->OnCommand(GWBN_CLICKED, 0, 0, 0, &bank->DepositButton());
  ASSERT_NE(bank->NumInput(), nullptr);
  const RECT& place = bank->WindowRect();
  const size_t before = Lines().size();
  DropAt(0, POINT{place.left + 12, place.bottom - 12});
  EXPECT_TRUE(Sent(84).empty());
  const std::vector<std::u16string> lines = LinesSince(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(u"預けられない:", 0), 0u);
}

}  // namespace
