// The bank: its contents message (218) laid out by hand, the money limits of
// deposit and withdrawal, and the money moves (97), item moves (84) and the
// leave request (225) field by field.
#include "TradeFixture.h"

#include "CGWBankFrame.h"
#include "CGWNumInputFrame.h"

namespace {

using namespace tradetest;

// Drives one bank window through its message, command and item entry points, then checks its state
// and the requests it writes. A hand-built contents message fills the item list, the icons and the
// money. Button clicks and keypad answers are handed straight to the window's command handler, and
// the resulting requests are read back from what the fixture recorded as sent. Place 8 stands for
// the bank and 2 for the character's own side throughout, so a deposit runs from 2 to 8.
constexpr uint64_t kBankId = 0x0000000800000003ull;
const t_Values kStones{{9, 9, 9, 1}, 301, true, 20, 99, 0, 5};
const t_Values kShield{{9, 9, 9, 2}, 302, false, 1, 1, 0, 70};

// Message 218: the opened-for actor at 12, the bank at 24, slots at 36, money at 40, the item list from 44.
ServerMessage BankContents(uint64_t forId, uint32_t slots, uint32_t money) {
  // The run mirrors the message's item list: a head carrying place 8 and the slot count, one entry
  // per item, then the closing record.
  RecordRun run;
  run.Record(54, ListHead(8, int32_t(slots)));
  AddListItem(run, kStones, 8);
  AddListItem(run, kShield, 8);
  run.Record(61, {});
  ServerMessage m = Message(218, 44, run.Ended());
  m.U64(12, forId).U64(24, kBankId).U32(36, slots).U32(40, money);
  return m;
}

// Keeps one window per test; it starts without contents until Open or RecvBankOpen supplies them.
class BankWindowTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    bank = new CGWBankFrame;
    ASSERT_TRUE(bank->Create(ui.get(), nullptr, 16, 16, 236, 380, 0x104582, 0, nullptr, nullptr, 16, 0, 0));
  }
  void TearDown() override {
    // The window was created inside the fixture's ui, so it has to go before the fixture's own
    // teardown.
    bank->DestroyWindow();
    delete bank;
    TradeFixture::TearDown();
  }
  void Open(uint32_t money) {
    const ServerMessage m = BankContents(kOwnId, 20, money);
    // A failed assertion leaves only this helper, so the calling test would carry on with an
    // unopened bank.
    ASSERT_TRUE(bank->RecvBankOpen(m.Data(), m.Size()));
    bank->Open();
  }
  void Click(CGWButtonCtrl& button) { bank->OnCommand(GWBN_CLICKED, 0, 0, 0, &button); }
  // The value goes to the bank directly, past the keypad, so the bank's own range check is what
  // gets tested.
  void KeypadOk(uint32_t value) { bank->OnCommand(GW_NM_NUMINPUT_OK, value, 0, 0, bank->NumInput()); }
  // Gives null when no keypad is open, which the tests use as the sign that a button was refused.
  CGWNumInputFrame* Keypad() { return dynamic_cast<CGWNumInputFrame*>(bank->NumInput()); }
  // The money move (97): floor first at 16, then amount, source, destination, slot, trade id from 28.
  static void ExpectMoneyMove(const std::vector<uint8_t>& m, uint32_t amount, uint32_t from, uint32_t to) {
    // The size comes first because the last field read below ends at byte 48.
    ASSERT_EQ(m.size(), 48u);
    EXPECT_EQ(questiontest::QuestionFixture::U64At(m, 20), kOwnId);
    EXPECT_EQ(U32At(m, 28), amount);
    EXPECT_EQ(U32At(m, 32), from);
    EXPECT_EQ(U32At(m, 36), to);
    EXPECT_EQ(U32At(m, 40), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(m, 44), 0u);
  }

  CGWBankFrame* bank = nullptr;
};

TEST_F(BankWindowTest, ContentsFillTheListIconsAndMoney) {
  Open(9000000);
  EXPECT_EQ(bank->NpcId(), kBankId);
  EXPECT_EQ(bank->Capacity(), 20);
  EXPECT_EQ(bank->BankMoney(), 9000000);
  ASSERT_EQ(bank->BankList().Count(), 2u);
  EXPECT_EQ(bank->BankList().m_nLimit, 20);
  ASSERT_EQ(bank->ItemView().GetItemCount(), 2);
  EXPECT_EQ(bank->ItemView().GetItem(0)->count, 20);  // stackable: its count shown
  EXPECT_EQ(bank->ItemView().GetItem(1)->count, 0);
  // A second contents message while the bank holds items changes nothing.
  const ServerMessage again = BankContents(kOwnId, 30, 1);
  // The refused message names 30 slots and money 1, so the unchanged 9000000 shows it was not
  // partly applied.
  EXPECT_FALSE(bank->RecvBankOpen(again.Data(), again.Size()));
  EXPECT_EQ(bank->BankMoney(), 9000000);
}

TEST_F(BankWindowTest, OtherCharactersAndShortMessagesAreRefused) {
  const ServerMessage other = BankContents(kPartnerId, 20, 5);
  EXPECT_FALSE(bank->RecvBankOpen(other.Data(), other.Size()));
  const ServerMessage shortOne(218, 44);
  // This one has the fixed fields but no item records behind them.
  EXPECT_FALSE(bank->RecvBankOpen(shortOne.Data(), shortOne.Size()));
  EXPECT_EQ(bank->BankList().Count(), 0u);
  EXPECT_EQ(bank->NpcId(), 0u);
}

TEST_F(BankWindowTest, DepositAndWithdrawStayWithinTheMoneyLimit) {
  SetOwnMoney(3000000);
  Open(9000000);
  Click(bank->DepositButton());
  ASSERT_NE(Keypad(), nullptr);
  EXPECT_EQ(Keypad()->Minimum(), 1);
  // The smaller of the purse and the bank's room: min(3000000, 10000000 - 9000000) = 1000000.
  EXPECT_EQ(Keypad()->Maximum(), 1000000);
  KeypadOk(500);
  ExpectMoneyMove(SentOnce(97), 500, 2, 8);
  AnswerRequest();
  Click(bank->WithdrawButton());
  ASSERT_NE(Keypad(), nullptr);
  // min(9000000, 10000000 - 3000000) = 7000000. The 500 just requested has not moved either
  // balance; otherwise the purse's room would be 7000500.
  EXPECT_EQ(Keypad()->Maximum(), 7000000);
  KeypadOk(7000000);
  const auto moves = Sent(97);
  ASSERT_EQ(moves.size(), 2u);
  ExpectMoneyMove(moves[1], 7000000, 8, 2);
}

TEST_F(BankWindowTest, KeypadValuesOutsideTheRangeSendNothing) {
  SetOwnMoney(3000000);
  Open(9000000);
  // One below the minimum of 1, one above the maximum, and the largest unsigned value, which would
  // be -1 if read as signed.
  for (uint32_t value : {0u, 1000001u, 0xFFFFFFFFu}) {
    Click(bank->DepositButton());
    KeypadOk(value);
    EXPECT_EQ(bank->InputMax(), 1000000);
  }
  EXPECT_EQ(Sent(97).size(), 0u);
}

TEST_F(BankWindowTest, NoMoneyAndNoRoomOpenNoKeypad) {
  SetOwnMoney(0);
  Open(10000000);
  Click(bank->DepositButton());  // nothing to deposit
  EXPECT_EQ(Keypad(), nullptr);
  SetOwnMoney(10000000);
  Click(bank->WithdrawButton());  // no room in the purse
  EXPECT_EQ(Keypad(), nullptr);
  Click(bank->DepositButton());  // no room in the bank
  EXPECT_EQ(Keypad(), nullptr);
}

TEST_F(BankWindowTest, MovingAnIconInsideTheBankSendsAnItemRequest) {
  Open(0);
  EXPECT_EQ(bank->OnCommand(GWIVN_MOVE, 0, 1, 0, &bank->ItemView()), GW_RESULT_FAIL);  // not moved locally
  const auto m = SentOnce(84);
  ASSERT_EQ(m.size(), 84u);
  // The moved item's key leads, and the key of the item now at the target slot closes the message.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(U32At(m, 28 + 4 * i), kStones.key[i]);
  EXPECT_EQ(U32At(m, 44), 8u);
  EXPECT_EQ(U32At(m, 48), 0u);
  EXPECT_EQ(U32At(m, 52), 0xFFFFFFFFu);
  EXPECT_EQ(U32At(m, 56), 8u);
  EXPECT_EQ(U32At(m, 60), 1u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(U32At(m, 64 + 4 * i), kShield.key[i]);
}

TEST_F(BankWindowTest, MovableCountsFollowFreeSlotsAndStackRoom) {
  Open(0);
  CItemListCl full;
  full.m_nLimit = 1;
  t_Values partial = kStones;
  partial.key[3] = 7;
  partial.count = 87;  // room for 12 in the stack, no free slot
  full.Insert(-1, MakeItem(partial));
  const t_ItemKey stones{{9, 9, 9, 1}}, shield{{9, 9, 9, 2}};
  // 99 - 87 = 12 of the 20 stones fit, although the two stacks have different keys. The
  // unstackable shield would need a free slot, so it gets 0.
  EXPECT_EQ(bank->GetMovableCount(&bank->BankList(), &full, stones), 12);
  EXPECT_EQ(bank->GetMovableCount(&bank->BankList(), &full, shield), 0);
  EXPECT_EQ(bank->GetMovableCount(&bank->BankList(), own->m_pItems.get(), stones), 20);
  EXPECT_EQ(bank->GetDropCount(8, 2, shield), 1);
  // With the same place as source and target nothing is movable.
  EXPECT_EQ(bank->GetDropCount(2, 2, shield), 0);
}

TEST_F(BankWindowTest, ClosingSendsTheLeaveRequestAndTheServerCloseEmptiesTheBank) {
  Open(5);
  bank->OnClose();
  const auto m = SentOnce(225);
  // The bank's 64-bit id travels low word first: 3, then 8.
  EXPECT_EQ(U32At(m, 28), 3u);
  EXPECT_EQ(U32At(m, 32), 8u);
  EXPECT_TRUE(bank->Close());
  EXPECT_EQ(bank->BankList().Count(), 0u);
  EXPECT_EQ(bank->ItemView().GetItemCount(), 0);
  EXPECT_EQ(bank->BankMoney(), 0);
}

TEST_F(BankWindowTest, TheServersAnswersPutItemsInAndTakeThemOut) {
  Open(0);
  t_Values third = kShield;
  third.key[3] = 3;
  const auto copy = MakeItem(third);
  // The order becomes stones, new item, shield.
  bank->PutItem(1, *copy);
  ASSERT_EQ(bank->BankList().Count(), 3u);
  EXPECT_EQ(bank->BankList().GetAt(1)->Key().m_adwWords[3], 3u) << "inserted at the index";
  EXPECT_EQ(bank->ItemView().GetItemCount(), 3);
  // The same key again replaces the item, never doubles it.
  const auto again = MakeItem(third);
  // The item moves from index 1 to index 0, so the position follows the latest call while the
  // count stays 3.
  bank->PutItem(0, *again);
  EXPECT_EQ(bank->BankList().Count(), 3u);
  EXPECT_EQ(bank->BankList().GetAt(0)->Key().m_adwWords[3], 3u);
  EXPECT_EQ(bank->ItemView().GetItemCount(), 3);
  bank->TakeItem(t_ItemKey{{9, 9, 9, 1}});
  EXPECT_EQ(bank->BankList().Count(), 2u);
  EXPECT_EQ(bank->ItemView().GetItemCount(), 2);
  bank->TakeItem(t_ItemKey{{9, 9, 9, 1}});  // gone already: nothing changes
  EXPECT_EQ(bank->ItemView().GetItemCount(), 2);
}

}  // namespace
