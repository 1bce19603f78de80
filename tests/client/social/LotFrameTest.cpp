// The lottery frame over the party's lotteries: a row per lottery once its
// item is known, the own choice on the row, the participants of the
// selected lottery, the all-buttons, and the rows going with their
// lotteries.
#include "LotteryFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWLotItemFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"

namespace {

using namespace lotterytest;

// Drives the real lottery frame with hand-made server messages. Start, Member and Close from the
// lottery fixture go into the party object, which the frame follows, and the tests then read rows,
// buttons and participant cells. Clicks are handed directly to a row or to the frame, and the
// resulting choices are read back from the sent messages. A row needs both the lottery and the
// item's definition, so most tests call KnowItem before Start.
class LotFrameTest : public LotteryFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    LotteryFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = dynamic_cast<CGWLotItemFrame*>(game->m_pUIManager->GetPlayWindow(kWndLotItem));
    ASSERT_TRUE(CGWBase::IsCreated(frame));
  }
  // The play windows are released before the Ui they stand on, and the party and game go last.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    LotteryFixture::TearDown();
  }
  static bool Shown(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  static bool Enabled(const CGWBase& w) { return (w.GetStyle() & GWS_DISABLED) == 0; }
  // Sets the selection and then hands the frame the change notice itself, as the list would after
  // a click, so that the participants are filled for that lottery.
  void Select(uint32_t dwNumber) {
    frame->List().Select(dwNumber);
    frame->OnCommand(CGWLotItemListWnd::kSelectionChanged, dwNumber, 0, 0, &frame->List());
  }
  // Reads one column from top to bottom: 0 holds the names, 1 the numbers.
  std::vector<std::u16string> Participant(int column) {
    std::vector<std::u16string> cells;
    for (int r = 0; r < frame->Participants().GetRowCount(); ++r)
      cells.emplace_back(frame->Participants().GetCellText(r, column));
    return cells;
  }

  CGWLotItemFrame* frame = nullptr;
};

TEST_F(LotFrameTest, RowsComeWithTheItemAndGoWithTheLottery) {
  EXPECT_FALSE(Enabled(frame->JoinAll()));
  Start({5, 6});
  EXPECT_EQ(frame->List().RowCount(), 0u) << "waiting for the item's definition";
  KnowItem();
  // The lotteries came before the definition, so the rows appear only when Update looks again.
  // With the definition known first, Start alone creates them, as the other tests show.
  party->Update();
  ASSERT_EQ(frame->List().RowCount(), 2u);
  EXPECT_TRUE(Enabled(frame->JoinAll()));
  EXPECT_TRUE(Enabled(frame->PassAll()));
  CGWLotItemWnd* pRow = frame->List().Row(5);
  ASSERT_NE(pRow, nullptr);
  EXPECT_TRUE(Shown(pRow->Join()));
  EXPECT_TRUE(Shown(pRow->Pass()));
  EXPECT_EQ(pRow->Icon().GetItem(0)->text, u"剣");
  Close(5, kMateId, 12);
  EXPECT_EQ(frame->List().Row(5), nullptr);
  EXPECT_TRUE(Enabled(frame->JoinAll())) << "one still open";
  // A close without a winner, id 0 and a negative value, removes the row just as a won one does.
  Close(6, 0, -4);
  EXPECT_EQ(frame->List().RowCount(), 0u);
  EXPECT_FALSE(Enabled(frame->JoinAll()));
}

TEST_F(LotFrameTest, JoiningKeepsThePassButtonAndPassingHidesBoth) {
  KnowItem();
  Start({5});
  CGWLotItemWnd* pRow = frame->List().Row(5);
  ASSERT_NE(pRow, nullptr);
  pRow->OnCommand(GWBN_CLICKED, CGWLotItemWnd::kJoin, 0, 0, &pRow->Join());
  EXPECT_EQ(Choices().size(), 1u);
  EXPECT_FALSE(Shown(pRow->Join()));
  EXPECT_TRUE(Shown(pRow->Pass()));
  // Joining alone gives no number yet, so the own value stays 0 until the server reports one.
  EXPECT_EQ(pRow->GetOwnValue(), 0);
  pRow->OnCommand(GWBN_CLICKED, CGWLotItemWnd::kJoin, 0, 0, &pRow->Join());
  EXPECT_EQ(Choices().size(), 1u) << "a second join is not sent";
  pRow->OnCommand(GWBN_CLICKED, CGWLotItemWnd::kPass, 0, 0, &pRow->Pass());
  ASSERT_EQ(Choices().size(), 2u);
  // In a sent choice the lottery number stands at offset 28 and the pass flag at 32.
  EXPECT_EQ(Choices()[1][32], 1) << "the pass flag";
  EXPECT_FALSE(Shown(pRow->Pass()));
  pRow->OnCommand(GWBN_CLICKED, CGWLotItemWnd::kPass, 0, 0, &pRow->Pass());
  EXPECT_EQ(Choices().size(), 2u) << "a pass is final";
}

TEST_F(LotFrameTest, TheSelectedLotteryListsItsParticipantsAndTheirNumbers) {
  KnowItem();
  Start({5, 6});
  Select(5);
  // The fixture's own id is no player-character id: only the mate takes part.
  EXPECT_EQ(Participant(0), std::vector<std::u16string>{u"相棒"});
  EXPECT_EQ(Participant(1), std::vector<std::u16string>{u""});
  Member(5, kMateId, 77);
  EXPECT_EQ(Participant(1), std::vector<std::u16string>{u"77"});
  // The own character is not in the participant list here, yet its value of -2 still has to hide
  // the pass button on the row.
  Member(5, kOwnId, -2);
  EXPECT_FALSE(Shown(frame->List().Row(5)->Pass())) << "the own pass reaches the row";
  Member(6, kMateId, -2);
  EXPECT_EQ(Participant(1), std::vector<std::u16string>{u"77"}) << "another lottery's choice";
  Select(6);
  // Lottery 6 was changed while 5 was selected; its -2 was kept and shows as 不参加 once it is
  // selected.
  EXPECT_EQ(Participant(1), std::vector<std::u16string>{u"不参加"});
}

TEST_F(LotFrameTest, JoinAllSkipsTheJoinedOneAndPassAllSendsBoth) {
  KnowItem();
  Start({5, 6});
  CGWLotItemWnd* pRow = frame->List().Row(5);
  pRow->OnCommand(GWBN_CLICKED, CGWLotItemWnd::kJoin, 0, 0, &pRow->Join());
  frame->OnCommand(GWBN_CLICKED, CGWLotItemFrame::kJoinAll, 0, 0, &frame->JoinAll());
  // Entry 0 is the single join of lottery 5, so the join-all button added just one message, for 6.
  auto sent = Choices();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(U32At(sent[1], 28), 6u);
  frame->OnCommand(GWBN_CLICKED, CGWLotItemFrame::kPassAll, 0, 0, &frame->PassAll());
  sent = Choices();
  // Joining does not rule out a later pass, so both lotteries get one, in row order: 5 at index 2
  // and 6 at index 3.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(U32At(sent[2], 28), 5u);
  EXPECT_EQ(U32At(sent[3], 28), 6u);
}

TEST_F(LotFrameTest, LeavingThePartyEmptiesTheFrame) {
  KnowItem();
  Start({5});
  Select(5);
  ASSERT_EQ(frame->List().RowCount(), 1u);
  // One Reset must clear the rows, the participants and the selection, which falls back to 0.
  party->Reset();
  EXPECT_EQ(frame->List().RowCount(), 0u);
  EXPECT_EQ(frame->Participants().GetRowCount(), 0);
  EXPECT_EQ(frame->List().GetSelected(), 0u);
  EXPECT_FALSE(Enabled(frame->PassAll()));
}

TEST_F(LotFrameTest, AtMostFiveRowsShowAndTheRestScroll) {
  KnowItem();
  Start({1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(frame->List().RowCount(), 7u);
  int shown = 0;
  // Row also finds rows that are scrolled out of view, so all seven can be asked; 1 to 5 are
  // visible and 6 is not.
  for (uint32_t n = 1; n <= 7; ++n) shown += Shown(*frame->List().Row(n)) ? 1 : 0;
  EXPECT_EQ(shown, 5);
  EXPECT_TRUE(Shown(*frame->List().Row(1)));
  EXPECT_FALSE(Shown(*frame->List().Row(6)));
  EXPECT_TRUE(frame->List().IsScrollBarVisible(1));
}

}  // namespace
