// The repair window against the loopback game server: the server's window
// request (325) opens it with the damaged sword and the money, a press on
// the row allows "修理" only when the fee can be paid, the repair request
// (373) written as its table lays it out, the answer (the item whole, the
// fee paid) empties the list, closing answers the selection (213) once, and
// no item is dragged anywhere while it is open.
#include "CraftFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWRepair.h"
#include "CGWUIManager.h"
#include "loopback/CraftAnswers.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

#include <utility>

namespace {


class RepairWindowTest : public crafttest::CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    repair = Context()->m_pUIManager->GetRepairFrm();
    ASSERT_NE(repair, nullptr);
    ASSERT_TRUE(Until([&] { return Money() == 5000; }, 300)) << "the item list with the money";
  }
  uint32_t Money() const {
    const CActorCl* own = Context()->m_pActorManager->GetOwnActor();
    return own != nullptr && own->m_pMoney != nullptr ? own->m_pMoney->m_dwAmount : 0;
  }
  // Message 325: window 74, open, the selection 5 and 9.
  void Open() {
    nettest::WireBytes open;
    open.Head(0, 325, 28).At(12).U32(74).U8(1).Zeros(3).U32(5).U32(9);
    servers.m_Game.SendTo(0, open.bytes);
    ASSERT_TRUE(Until([&] { return repair->IsOpen(); }, 300));
  }
  bool RepairEnabled() const { return (repair->RepairButton().GetStyle() & GWS_DISABLED) == 0; }

  CGWRepair* repair = nullptr;
};

TEST_F(RepairWindowTest, TheDamagedSwordIsRepairedAndTheFeePaid) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(repair->IsWindowVisible(false));
  ASSERT_EQ(repair->ItemList().GetRowCount(), 1) << "only the damaged item";
  EXPECT_EQ(repair->ItemList().GetItemAt(0)->m_nFee, 1200);
  EXPECT_EQ(repair->MoneyText().Text(), u"    5000 ");
  EXPECT_FALSE(RepairEnabled()) << "until a row is pressed";

  repair->OnCommand(CGWRepairItemCtrl::kRowPressed, 0, 0, 0, &repair->ItemList());
  repair->ItemList().SelectIndex(0);
  EXPECT_TRUE(RepairEnabled());
  repair->OnCommand(GWBN_CLICKED, CGWRepair::kRepairId, 0, 0, nullptr);
  const std::vector<uint8_t> sent = OnlyGameMessage(373, 40);
  ASSERT_EQ(sent.size(), 40u);
  // The compressed flag, the own id and second id, the key.
  nettest::WireBytes expected;
  expected.Head(0x80, 373, 40).At(12).U64(playintest::kCharaId).U32(servers.m_Game.m_dwFloorId).At(24).U32(0x104).Zeros(12);
  EXPECT_EQ(nettest::WithNumber(sent), expected.bytes);

  ASSERT_TRUE(Until([&] { return repair->ItemList().GetRowCount() == 0; }, 300)) << "the sword is whole again";
  EXPECT_EQ(Money(), 3800u);
  EXPECT_FALSE(RepairEnabled());
}

TEST_F(RepairWindowTest, RepairIsOnExactlyWhenTheMoneyCoversTheFee) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const auto& [money, enabled] : {std::pair{1199u, false}, std::pair{1200u, true}, std::pair{1199u, false}}) {
    SCOPED_TRACE(testing::Message() << "money " << money << " for the fee 1200");
    Context()->m_pActorManager->GetOwnActor()->m_pMoney->m_dwAmount = money;
    repair->OnCommand(CGWRepairItemCtrl::kRowPressed, 0, 0, 0, &repair->ItemList());
    EXPECT_EQ(RepairEnabled(), enabled);
  }
}

TEST_F(RepairWindowTest, ClosingAnswersTheSelectionOnce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  repair->OnCommand(1, 0, 0, 0, nullptr);
  EXPECT_FALSE(repair->IsOpen());
  EXPECT_FALSE(repair->IsWindowVisible(false));
  const std::vector<uint8_t> sent = OnlyGameMessage(213, 36);
  ASSERT_EQ(sent.size(), 36u);
  EXPECT_EQ(qvk::NGetLE32(&sent[24]), 5u);
  EXPECT_EQ(qvk::NGetLE32(&sent[28]), 9u);
  EXPECT_EQ(qvk::NGetLE32(&sent[32]), 0u);
  repair->OnCommand(1, 0, 0, 0, nullptr);
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(213).size(), 1u) << "nothing is held any more";
}

TEST_F(RepairWindowTest, WhileItIsOpenNoItemIsDragged) {
  const uint32_t bread[4] = {0x101, 0, 0, 0};
  const CGWUIManager& ui = *Context()->m_pUIManager;
  uint32_t action = 0;
  int32_t slot = 0;
  EXPECT_TRUE(ui.GetItemDropAction(bread, kWndInventory, 0, nullptr, &action, &slot));
  EXPECT_EQ(action, CGWUIManager::kDropToField);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(ui.GetItemDropAction(bread, kWndInventory, 0, nullptr, &action, &slot));
  EXPECT_EQ(action, 0xFFFFFFFFu);
  repair->Close();
  EXPECT_TRUE(ui.GetItemDropAction(bread, kWndInventory, 0, nullptr, &action, &slot));
}

}  // namespace
