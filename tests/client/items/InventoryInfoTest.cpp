// The inventory and equipment windows as doors to the item information, the
// confirmation boxes before an item is destroyed or dropped, the status
// rows, and the loopback game server's answer to an equip request carried
// into the own items and the windows.
#include <gtest/gtest.h>

#include "InventoryFixture.h"
#include "../ui/CellFont.h"

#include "CGWEquipWnd.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWItemInfoFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWNumInputFrame.h"
#include "Gam_CNGameProperty.h"
#include "InventoryStatusRows.h"

#include <cstring>

namespace {

using namespace questiontest;
using namespace inventorytest;

// Follows an item from the inventory and equipment windows to the information window, through the
// confirmation boxes and to a loopback server and back. These two numbers index the player options
// that make a drop or a destruction ask first; the base SetUp sets both to 0, so a test that wants
// a box sets its option afterwards. A drop then opens the box, Answer replies in the box's place,
// and the window either goes on to the keypad or the request, or returns to idle.
constexpr int32_t kDropConfirm = 3, kDestroyConfirm = 4;

class InventoryInfo : public InventoryFrame {
 protected:
  // The tooltip test reads 1320 as the name of slot 9 and 1322 as that of slot 3.
  InventoryInfo() : InventoryFrame({{9205, u"アイテム情報"}, {1320, u"アクセサリ"}, {1322, u"頭"},
                                    {9317, u"最大HP"}, {9320, u"防御"}, {1965, u"魔攻"}, {1966, u"魔命"}}) {}
  void SetUp() override {
    InventoryFrame::SetUp();
    // The confirmation boxes measure their text with the UI's default font.
    uitest::UseCellFont(gi);
  }
  // A press of the right button on the cell at the point of the current page.
  static int RightPress(CGWBase& window, CGWIconViewCtrl& view, POINT client) {
    // The command carries the address of the by-value parameter, which is good only until this
    // call returns.
    return window.OnCommand(GWIVN_OTHERDOWN, 2, 0, reinterpret_cast<uintptr_t>(&client), &view);
  }
  CGWItemInfoFrame* Info() { return manager->GetItemInfoFrm(); }
  // Button 1 is OK and 2 is Cancel; checked is the state of the tick box. The box goes along as
  // sender with its control id, which differs between the destroy and the drop box.
  void Answer(uint32_t button, uint32_t checked) {
    CGWBase* box = inventory->ConfirmBox();
    ASSERT_NE(box, nullptr);
    inventory->OnCommand(GWN_MSGBOX_ANSWER, box->GetCtrlID(), button, checked, box);
  }
};

TEST_F(InventoryInfo, ARightPressOnACarriedOrWornItemShowsItsInformation) {
  EXPECT_EQ(RightPress(*inventory, inventory->Page(0), POINT{10, 10}), GW_RESULT_HANDLED);
  ASSERT_NE(Info(), nullptr);
  EXPECT_TRUE(Info()->IsWindowVisible(false));
  EXPECT_EQ(Info()->Item().Key().m_adwWords[0], kSword[0]);
  EXPECT_EQ(RightPress(*inventory, inventory->Page(0), POINT{10, 10}), GW_RESULT_HANDLED);
  EXPECT_FALSE(Info()->IsWindowVisible(false)) << "the same item again closes it";
  // Cells are 38 wide, so x 200 is in the sixth one, past the two carried items. The result is 0
  // and not GW_RESULT_HANDLED.
  EXPECT_EQ(RightPress(*inventory, inventory->Page(0), POINT{38 * 5 + 10, 10}), 0) << "an empty cell does nothing";
  EXPECT_FALSE(Info()->IsWindowVisible(false));
  CGWIconViewCtrl* helm = inventory->Equipment().Panel().SlotView(3);
  EXPECT_EQ(RightPress(inventory->Equipment().Panel(), *helm, POINT{5, 5}), GW_RESULT_HANDLED);
  EXPECT_TRUE(Info()->IsWindowVisible(false));
  EXPECT_EQ(Info()->Item().Key().m_adwWords[0], kHelm[0]);
}

TEST_F(InventoryInfo, EquipmentTooltipsNameTheSlotAndTheItem) {
  char16_t text[64] = {};
  CGWIconViewDrawInfo tip{};
  // The caller owns the buffer and states its size in characters; the window writes the tooltip
  // into it. Slot 9 is empty and gives its name alone, while slot 3 adds a colon and the item's
  // name.
  tip.text = text;
  tip.textMax = 64;
  CGWEquipWnd& panel = inventory->Equipment().Panel();
  EXPECT_EQ(panel.OnCommand(GWIVN_DRAWINFO, 0, reinterpret_cast<uintptr_t>(&tip), 0, panel.SlotView(9)),
            GW_RESULT_HANDLED);
  EXPECT_EQ(std::u16string(text), u"アクセサリ");
  own->m_pEquipment->FindByPlace(3)->SetName(u"鉄兜");
  EXPECT_EQ(panel.OnCommand(GWIVN_DRAWINFO, 0, reinterpret_cast<uintptr_t>(&tip), 0, panel.SlotView(3)),
            GW_RESULT_HANDLED);
  EXPECT_EQ(std::u16string(text), u"頭:鉄兜");
}

TEST_F(InventoryInfo, DestroyingAStackAsksFirstAndTheTickedBoxStopsAsking) {
  game->m_pPlayerOption->SetInt(kDestroyConfirm, 1);
  DropAt(1, TrashPoint());
  ASSERT_NE(inventory->ConfirmBox(), nullptr);
  EXPECT_EQ(inventory->ConfirmBox()->GetCtrlID(), CGWInventoryFrame::kDestroyBox);
  EXPECT_FALSE(inventory->IsIdle());
  EXPECT_EQ(inventory->OnCommand(91, 2, 0, 0, nullptr), GW_RESULT_FAIL) << "busy while the box is open";
  // OK with the tick clears the option but does not destroy yet: the stack of 5 still has to pass
  // the keypad, so no message 86 exists at the end.
  Answer(1, 1);
  EXPECT_EQ(inventory->ConfirmBox(), nullptr);
  EXPECT_EQ(game->m_pPlayerOption->GetInt(kDestroyConfirm), 0) << "the ticked box clears the option";
  CGWNumInputFrame* keypad = inventory->CountKeypad();
  ASSERT_NE(keypad, nullptr) << "a stack asks how many next";
  EXPECT_EQ(keypad->Maximum(), 5);
  EXPECT_TRUE(Sent(86).empty());
}

TEST_F(InventoryInfo, DroppingOnTheFieldAsksAndCancelSendsNothing) {
  game->m_pPlayerOption->SetInt(kDropConfirm, 1);
  DropAt(0, POINT{50, 500});
  ASSERT_NE(inventory->ConfirmBox(), nullptr);
  EXPECT_EQ(inventory->ConfirmBox()->GetCtrlID(), CGWInventoryFrame::kDropBox);
  // A cancel without the tick leaves the option at 1, and so the second drop opens a box again.
  Answer(2, 0);
  EXPECT_TRUE(inventory->IsIdle());
  EXPECT_EQ(game->m_pPlayerOption->GetInt(kDropConfirm), 1);
  EXPECT_TRUE(Sent(84).empty());
  DropAt(0, POINT{50, 500});
  Answer(1, 0);
  const auto sent = Sent(84);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(U32At(sent[0], 56), 0x2000u) << "the single sword goes at once after OK";
  EXPECT_EQ(U32At(sent[0], 52), 1u);
}

TEST_F(InventoryInfo, StatusRowsTakeTheirLabelsByJobAndTheirValuesFromTheStatus) {
  const struct {
    int row;
    int32_t job;
    uint32_t label;
  } labels[] = {{0, 1, 9317}, {2, 1, 1958}, {3, 2, 1959}, {2, 3, 1967}, {3, 4, 1968},
                {2, 5, 1965}, {3, 5, 1966}, {2, 0, 1958}, {2, 6, 1958}, {7, 5, 9323}};
  // In these cases rows 2 and 3 change with the job, and jobs 0 and 6, outside 1 to 5, get the
  // same label as job 1 in row 2.
  for (const auto& l : labels) EXPECT_EQ(invstatus::RowLabel(l.row, l.job), l.label) << l.row << "/" << l.job;
  CCharaStatus& status = own->GetStatus();
  status.SetWord(42, 345);  // parameter 14
  // Floats are kept as their bit pattern in the status words, hence the memcpy. The sum 12.7 is
  // rounded after adding and gives 13; rounding 10.4 and 2.3 first would give 12.
  const float defence = 10.4f, bonus = 2.3f;
  uint32_t bits = 0;
  std::memcpy(&bits, &defence, 4);
  status.SetWord(47, bits);  // parameter 19
  std::memcpy(&bits, &bonus, 4);
  status.SetWord(53, bits);  // parameter 25
  EXPECT_EQ(invstatus::RowValue(0, *own), u"345");
  EXPECT_EQ(invstatus::RowValue(4, *own), u"13") << "parameters 19 and 25 together";
}

TEST_F(InventoryInfo, TheLoopbackServerAnswersAnEquipRequestAndTheAnswerPutsTheSwordOn) {
  servers.m_Game.m_Items.m_bAnswer = true;
  // The sword the loopback server keeps is the one the client carries.
  auto& sword = servers.m_Game.m_Items.m_Items[0];
  std::copy(kSword, kSword + 4, sword.m_adwKey);
  // The hooks keep item lists apart from the fixture's character, which also carries a potion, so
  // the sword goes in here too. It has no name yet; the one checked below arrives with the
  // server's answer.
  hooks.GetOwnItems(true)->Insert(-1, Item(kSword, kKindWeapon, 0, 1, 4, 1));
  DropAt(0, EquipPoint());
  Settle(20);
  EXPECT_EQ(sword.m_dwWornAt, 1u) << "the server wears it";
  ASSERT_NE(hooks.GetOwnEquipment(false), nullptr);
  const CItemRecordCl* worn = hooks.GetOwnEquipment(false)->FindByPlace(1);
  ASSERT_NE(worn, nullptr) << "the answer put the sword in slot 1";
  EXPECT_EQ(worn->Key().m_adwWords[0], kSword[0]);
  EXPECT_EQ(worn->Name(), u"てつのつるぎ");
  EXPECT_EQ(hooks.GetOwnItems(false)->Count(), 0u) << "and took it from the carried items";
}

}  // namespace
