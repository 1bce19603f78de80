// The inventory window in the play screen: the pages filled from the own
// items by kind, and the requests its double click and its drops send, laid
// out field by field as the request tables give them.
#include <gtest/gtest.h>

#include "../questions/QuestionFixture.h"
#include "../ui/UiTestWindows.h"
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

constexpr uint32_t kSword[4] = {0x5101, 0x5102, 0x5103, 0x5104};
constexpr uint32_t kPotion[4] = {0x7101, 0x7102, 0x7103, 0x7104};
constexpr uint32_t kHelm[4] = {0x3101, 0x3102, 0x3103, 0x3104};
constexpr uint32_t kKindWeapon = 0x1, kKindTool = 0x8;

TEST(InventoryPages, EachKindStandsOnTheAllPageAndItsFilterPages) {
  const struct {
    uint32_t kind, pages;
  } cases[] = {{0, 0x1},     {0x1, 0x3},  {0x4, 0x3},  {0x8, 0x5},   {0x100, 0x9},
               {0x109, 0xF}, {0x10, 0x11}, {0x80, 0x11}, {0xF, 0x7}, {0x100000, 0x1}};
  for (const auto& c : cases) EXPECT_EQ(CGWInventoryFrame::PagesOfKind(c.kind), c.pages) << std::hex << c.kind;
}

class InventoryFrame : public QuestionFixture, public uitest::UiFixture {
 protected:
  InventoryFrame() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    manager = game->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_dwFloorId = kOwnFloor;
    own->m_byOwn = 1;
    ASSERT_TRUE(game->m_pActorManager->Add(own));
    own->CreateItemList();
    own->m_pItems->Insert(-1, Item(kSword, kKindWeapon, 0, 1, 4, 1));
    own->m_pItems->Insert(-1, Item(kPotion, kKindTool, CItemRecordCl::kFlagStacks, 5, 0, 0));
    own->CreateEquipMap();
    own->m_pEquipment->Put(3, Item(kHelm, 0x2, 0, 1, 4, 3), true);
    own->CreateMoney();
    own->m_pMoney->m_dwAmount = 1234;
    inventory = manager->GetInventoryFrm();
    ASSERT_NE(inventory, nullptr);
    manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney);
    inventory->ShowWindow(GW_SW_NORMAL);
  }
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
  static std::unique_ptr<CItemRecordCl> Item(const uint32_t (&key)[4], uint32_t kind, uint32_t flags, int16_t count,
                                             uint32_t wear, uint32_t wearValue) {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    std::copy(key, key + 4, base.m_Key.m_adwWords);
    base.m_dwSrcId = 40001;
    base.m_dwFlags = flags;
    base.m_dwKindCode = kind;
    base.m_dwValueD = wear;
    base.m_dwValueE = wearValue;
    base.m_shCount = count;
    base.m_dwIconIndex = 7;
    item->SetBase(base);
    return item;
  }
  // The pointer at a screen point for one input frame.
  void MouseAt(POINT pt) {
    input.MoveTo(pt.x, pt.y);
    input.Step(16);
    Ui().ProcessInput(input.Mapper(), false, 0);
  }
  // The drag of the item at index of the current page ends outside the page, at pt.
  void DropAt(int index, POINT pt) {
    MouseAt(pt);
    CGWIconViewCtrl* page = &inventory->Page(inventory->CurrentPage());
    inventory->OnCommand(GWIVN_DROP, static_cast<uintptr_t>(index), 0, 0, page);
  }
  POINT EquipPoint() const {
    const RECT& c = inventory->ClientRectScreen();
    return {c.left + 200, c.top + 100};
  }
  POINT TrashPoint() {
    const RECT& c = inventory->Strip().ClientRectScreen();
    return {c.left + 8, c.top + 86};
  }
  static void ExpectKey(const std::vector<uint8_t>& m, size_t at, const uint32_t (&key)[4]) {
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(U32At(m, at + 4 * i), key[i]) << "key word " << i;
  }
  // The one message of the type, with its 32-bit words at the offsets.
  static void ExpectOne(const std::vector<std::vector<uint8_t>>& sent, size_t keyAt, const uint32_t (&key)[4],
                        std::initializer_list<std::pair<size_t, uint32_t>> words) {
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), keyAt + 16);
    ExpectKey(sent[0], keyAt, key);
    for (const auto& [at, value] : words) EXPECT_EQ(U32At(sent[0], at), value) << "word at " << at;
  }

  CGWUIManager* manager = nullptr;
  CActorCl* own = nullptr;
  CGWInventoryFrame* inventory = nullptr;
  UiInput input;
};

TEST_F(InventoryFrame, TheOwnItemsFillThePagesByKindAndTheStripShowsTheMoney) {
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
  keypad->PostNotify(keypad, GWBN_CLICKED, CGWNumInputFrame::kDigit0 + 3, 0, 0, nullptr);
  keypad->PostNotify(keypad, GWBN_CLICKED, CGWNumInputFrame::kOk, 0, 0, nullptr);
  EXPECT_EQ(inventory->CountKeypad(), nullptr);
  ExpectOne(Sent(86), 28, kPotion, {{44, 3}, {48, 2}, {52, 1}});  // three of the carried item at index 1
}

TEST_F(InventoryFrame, TheSwordOnTheFieldIsDroppedAtOnce) {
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
  ExpectOne(Sent(84), 28, kPotion, {{44, 2}, {48, 1}, {52, 0xFFFFFFFF}, {56, 2}, {60, 2}, {64, 0}});
}

TEST_F(InventoryFrame, TheStripsTrashAreaHasItsEdgesAndItsMoneyIsNeverDragged) {
  const RECT& c = inventory->Strip().ClientRectScreen();
  const struct {
    int x, y;
    bool inside;
  } points[] = {{8, 86, true}, {71, 149, true}, {72, 100, false}, {40, 150, false}, {7, 100, false}};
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
  EXPECT_FALSE(ForwardToItemWindows(manager, "CGWUIManager::ShowItemInfo", nullptr, 0));
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 2);
  EXPECT_TRUE(ForwardToItemWindows(manager, "CGWUIManager::UpdateOwnCharaWindows 70", nullptr, 0));
  EXPECT_EQ(inventory->Page(0).GetItemCount(), 1);
  EXPECT_EQ(inventory->Page(1).GetItemCount(), 0);
  EXPECT_EQ(inventory->Page(2).GetItemCount(), 1);
  EXPECT_EQ(inventory->Strip().MoneyBox().AmountText(), u"99");
}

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
  own->m_pEquipment->Put(1, own->m_pItems->RemoveByKey(sword), true);
  ASSERT_TRUE(ForwardToItemWindows(manager, "CGWUIManager::UpdateOwnCharaWindows 70", nullptr, 0));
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
  ExpectOne(Sent(85), 40, kHelm, {{56, 4}, {60, 3}});
}

TEST_F(InventoryFrame, TheEndOfPlayClosesAnOpenKeypad) {
  DropAt(1, TrashPoint());
  CGWNumInputFrame* keypad = inventory->CountKeypad();
  ASSERT_NE(keypad, nullptr);
  manager->ReleasePlayMain();
  EXPECT_TRUE(Ui().IsDestroyPending(keypad));
  Ui().DestroyPendingWindows();
  EXPECT_TRUE(Sent(86).empty());
}

TEST_F(InventoryFrame, HidingTheWindowClosesTheKeypadWithACancel) {
  DropAt(1, TrashPoint());
  ASSERT_NE(inventory->CountKeypad(), nullptr);
  inventory->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(inventory->CountKeypad(), nullptr);
  EXPECT_TRUE(inventory->IsIdle());
  EXPECT_TRUE(Sent(86).empty());
}

}  // namespace
