// The trade window: its state operations, the contents message (257) laid
// out by hand with the own character as either party, and the trade's
// choices (256) from the first offer to the accept or the cancel.
#include "TradeFixture.h"

#include "CGWTradeFrame.h"
#include "CMyCharaDataCl.h"

namespace {

using namespace tradetest;

constexpr uint32_t kTradeId = 0x77;
// The two items differ in id and count, so a test can tell whose goods it sees: 401 with count 3
// is B's potion, 402 with count 1 is A's cloak.
const t_Values kPotion{{1, 1, 1, 1}, 401, true, 3, 10, 0, 5};
const t_Values kCloak{{5, 5, 5, 5}, 402, false, 1, 1, 0, 9};

// Message 257: the length at 12, the trade at 16, parties A and B at 20 and
// 28, their money at 40 and 44, their confirmations at 52 and 53, and the
// lists from 56 (head 54 with 1 for A's items, 2 for B's).
ServerMessage Contents(uint32_t tradeId, uint64_t a, uint64_t b, bool aConfirmed, bool bConfirmed) {
  // A's goods stay the cloak and B's the potion whoever is passed as a and b, so swapping the
  // parties swaps what the own side must show.
  RecordRun run;
  run.Record(54, ListHead(1, 8));
  AddListItem(run, kCloak, 2);
  run.Record(61, {});
  run.Record(54, ListHead(2, 8));
  AddListItem(run, kPotion, 2);
  run.Record(61, {});
  const std::vector<uint8_t> bytes = run.Ended();
  ServerMessage m = Message(257, 56, bytes);
  // Each list takes 16 + 44 + 84 + 4 = 148 bytes and the end record 4, so the run is 300 bytes and
  // the length written at 12 is 356.
  m.U32(12, uint32_t(56 + bytes.size())).U32(16, tradeId).U64(20, a).U64(28, b);
  m.U32(40, 100).U32(44, 250).U8(52, aConfirmed ? 1 : 0).U8(53, bConfirmed ? 1 : 0);
  return m;
}

class TradeWindowTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    frame = new CGWTradeFrame;
    ASSERT_TRUE(
        frame->Create(ui.get(), nullptr, 108, 123, 256, 300, 0x20104582, 0, nullptr, nullptr, 21, 0, 0));
    // The id goes to two places: the character data, whose flags the tests read through Flags(),
    // and the window, which ignores the contents of another trade.
    game->m_pMyCharaData->m_TradeAsk.Set(kTradeId, 9, 6, u"相手");
    frame->Reset(kTradeId);
    frame->SetNames(u"旅人", u"相手");
  }
  void TearDown() override {
    frame->DestroyWindow();
    delete frame;
    TradeFixture::TearDown();
  }
  void Receive(const ServerMessage& m) { frame->RecvTradeContents(m.Data(), m.Size()); }
  void Click(uint32_t id) { frame->OnCommand(GWBN_CLICKED, id, 0, 0, frame); }
  // Messages add up over a test, so the result is the whole sequence of choices so far: 2 for the
  // confirmation, 1 for the accept, 0 for the cancel.
  std::vector<uint32_t> OfferValues() {
    std::vector<uint32_t> values;
    for (const auto& m : Sent(256)) {
      EXPECT_EQ(U32At(m, 28), kTradeId);
      values.push_back(U32At(m, 32));
    }
    return values;
  }
  const uint8_t* Flags() { return game->m_pMyCharaData->m_TradeAsk.m_abyFlags; }

  CGWTradeFrame* frame = nullptr;
};

TEST_F(TradeWindowTest, OfferingAnItemShownOnThatSideMovesIt) {
  const t_ItemKey first{{1, 0, 0, 0}}, second{{2, 0, 0, 0}};
  EXPECT_TRUE(frame->SetOfferedItem(16, &first, -1, 1, 0, false, nullptr));
  EXPECT_TRUE(frame->SetOfferedItem(16, &second, -1, 1, 0, false, nullptr));
  // Side 16 is the own side and 32 the partner's. The second key is already shown, so this call
  // moves it to position 0 with its new count 4 and the view stays at two items.
  EXPECT_TRUE(frame->SetOfferedItem(16, &second, 0, 4, 0, false, nullptr));
  CGWIconViewCtrl& view = frame->View(16);
  ASSERT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.GetItem(0)->count, 4);
  const t_ItemKey zero{};
  EXPECT_FALSE(frame->SetOfferedItem(16, &zero, -1, 1, 0, false, nullptr));
  EXPECT_FALSE(frame->SetOfferedItem(64, &first, -1, 1, 0, false, nullptr));
  // The before key puts the item in front of that one.
  const t_ItemKey third{{3, 0, 0, 0}};
  EXPECT_TRUE(frame->SetOfferedItem(32, &first, -1, 1, 0, false, nullptr));
  EXPECT_TRUE(frame->SetOfferedItem(32, &third, -1, 1, 0, false, &first));
  EXPECT_EQ(frame->View(32).GetItemCount(), 2);
  EXPECT_EQ(frame->View(32).GetItem(1)->count, 1);
}

// The two calls complement each other. ClearItems empties the view and zeroes the trade id but
// leaves the tick and the red name; Reset takes a trade id and undoes the marks and the money but
// leaves the items.
TEST_F(TradeWindowTest, ResetKeepsTheItemsAndClearItemsKeepsTheMarks) {
  const t_ItemKey key{{1, 0, 0, 0}};
  frame->SetOfferedItem(16, &key, -1, 1, 0, false, nullptr);
  frame->MarkFirstConfirmed();
  frame->ClearItems();
  EXPECT_EQ(frame->View(16).GetItemCount(), 0);
  EXPECT_EQ(frame->GetTradeId(), 0u);
  EXPECT_EQ(frame->ConfirmCheck(16).GetCheck(), 1);
  EXPECT_EQ(frame->NameText(16).GetTextColor(), 0xFFFF0000u);
  frame->SetOfferedItem(16, &key, -1, 1, 0, false, nullptr);
  frame->Reset(kTradeId);
  EXPECT_EQ(frame->View(16).GetItemCount(), 1);
  EXPECT_EQ(frame->ConfirmCheck(16).GetCheck(), 0);
  EXPECT_EQ(frame->NameText(16).GetTextColor(), 0xFFFFFFFFu);
  EXPECT_EQ(frame->MoneyBox(16).AmountText(), u"0");
}

TEST_F(TradeWindowTest, ContentsGiveTheOwnSideToTheOwnParty) {
  // The own character is party B here, so the own side must take the fields at 28, 44 and 53 and
  // the second list; taking A's instead would give 100 and the cloak.
  Receive(Contents(kTradeId, kPartnerId, kOwnId, false, true));
  EXPECT_EQ(frame->MyMoney(), 250);
  EXPECT_EQ(frame->PartnerMoney(), 100);
  ASSERT_EQ(frame->MyList().Count(), 1u);
  EXPECT_EQ(frame->MyList().GetAt(0)->SrcId(), 401u);
  ASSERT_EQ(frame->PartnerList().Count(), 1u);
  EXPECT_EQ(frame->PartnerList().GetAt(0)->SrcId(), 402u);
  EXPECT_EQ(frame->View(16).GetItemCount(), 1);
  EXPECT_EQ(frame->View(16).GetItem(0)->count, 3);
  EXPECT_EQ(frame->View(32).GetItemCount(), 1);
  // B (the own party) confirmed: the own box is ticked and locked.
  EXPECT_EQ(frame->ConfirmCheck(16).GetCheck(), 1);
  EXPECT_EQ(frame->ConfirmCheck(32).GetCheck(), 0);
  EXPECT_EQ(Flags()[CGWTradeFrame::kOwnConfirmed], 1);
}

TEST_F(TradeWindowTest, ContentsOfAnotherTradeOrWithoutTheOwnCharacterChangeNothingShown) {
  // First the id is wrong though the own character takes part, then the id is right but neither
  // party is the own one. Both messages carry two confirmations, so a wrongly accepted one would
  // show as a tick or a flag.
  Receive(Contents(kTradeId + 1, kOwnId, kPartnerId, true, true));
  EXPECT_EQ(frame->MyList().Count(), 0u);
  EXPECT_EQ(frame->ConfirmCheck(16).GetCheck(), 0);
  Receive(Contents(kTradeId, kPartnerId, kShopId, true, true));
  EXPECT_EQ(frame->View(16).GetItemCount(), 0);
  EXPECT_EQ(frame->View(32).GetItemCount(), 0);
  EXPECT_EQ(Flags()[CGWTradeFrame::kOwnConfirmed], 0);
}

TEST_F(TradeWindowTest, ATradeFromOfferToAccept) {
  Receive(Contents(kTradeId, kOwnId, kPartnerId, false, false));
  Click(CGWTradeFrame::kAccept);  // nobody has confirmed yet
  EXPECT_TRUE(OfferValues().empty());
  Click(CGWTradeFrame::kMyConfirm);
  EXPECT_EQ(OfferValues(), std::vector<uint32_t>{2});
  // Frees the request link, so that a link still waiting cannot be the reason why the next click
  // sends nothing.
  AnswerRequest();
  Click(CGWTradeFrame::kAccept);  // the partner has not confirmed
  EXPECT_EQ(OfferValues().size(), 1u);
  Receive(Contents(kTradeId, kOwnId, kPartnerId, true, true));
  EXPECT_EQ(frame->ConfirmCheck(32).GetCheck(), 1);
  Click(CGWTradeFrame::kAccept);
  EXPECT_EQ(OfferValues(), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(Flags()[CGWTradeFrame::kAccepted], 1);
  EXPECT_FALSE(frame->Button(CGWTradeFrame::kAccept).IsEnabledAndVisible());
  // Nothing moved on the client's side: the own items wait for the server.
  EXPECT_EQ(frame->MyList().Count(), 1u);
}

TEST_F(TradeWindowTest, ATradeCancelledHalfwayCancelsOnceAndLosesNothing) {
  own->m_pItems->Insert(-1, MakeItem(kPotion));
  Receive(Contents(kTradeId, kOwnId, kPartnerId, false, false));
  frame->OnCommand(1, 0, 0, 0, frame);  // the close box cancels an unconfirmed trade
  EXPECT_EQ(OfferValues(), std::vector<uint32_t>{0});
  EXPECT_EQ(Flags()[CGWTradeFrame::kCancelled], 1);
  // With the link free again, the two attempts below are stopped by the earlier cancel and not by
  // a waiting request.
  AnswerRequest();
  Click(CGWTradeFrame::kCancel);  // already cancelled
  frame->OnCommand(1, 0, 0, 0, frame);
  EXPECT_EQ(OfferValues().size(), 1u);
  ASSERT_EQ(own->m_pItems->Count(), 1u);
  EXPECT_EQ(own->m_pItems->GetAt(0)->Count(), 3);
}

TEST_F(TradeWindowTest, AfterConfirmingOnlyTheCancelButtonCancels) {
  Receive(Contents(kTradeId, kOwnId, kPartnerId, false, false));
  Click(CGWTradeFrame::kMyConfirm);
  AnswerRequest();
  frame->OnCommand(1, 0, 0, 0, frame);  // the close box does nothing now
  EXPECT_EQ(OfferValues(), std::vector<uint32_t>{2});
  Click(CGWTradeFrame::kCancel);
  EXPECT_EQ(OfferValues(), (std::vector<uint32_t>{2, 0}));
}

TEST_F(TradeWindowTest, MoneyCannotBeDraggedOutAndTheKeypadOffersTheOwnMoney) {
  EXPECT_EQ(frame->OnCommand(1025, 0, 0, 0, frame), GW_RESULT_FAIL);
  SetOwnMoney(640);
  Click(CGWTradeFrame::kMoneyButton);
  ASSERT_NE(frame->NumInput(), nullptr);
  // The keypad window is the sender, so the click above must have opened it. The 320 entered, half
  // of the 640 held, arrives at 28, and the trade's id at 44.
  frame->OnCommand(1028, 320, 0, 0, frame->NumInput());
  const auto m = SentOnce(97);
  EXPECT_EQ(U32At(m, 28), 320u);
  EXPECT_EQ(U32At(m, 32), 2u);
  EXPECT_EQ(U32At(m, 36), 16u);
  EXPECT_EQ(U32At(m, 44), kTradeId);
}

}  // namespace
