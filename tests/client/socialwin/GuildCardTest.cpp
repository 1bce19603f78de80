// The membership card window and the circle name window: the lines and
// buttons for blank, named, foreign and dissolved cards, the toggle and
// replacement of the shown card, the circle's answers, founding with a name
// that passes the checks, and issuing cards through the count keypad.
#include "../social/GuildFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWGuildCardInfoFrame.h"
#include "CGWItemInfoFrame.h"
#include "CGWNumInputFrame.h"
#include "CGWPlayWindows.h"
#include "CGWShopFrame.h"
#include "CGWUIManager.h"

namespace {

using namespace guildtest;

// Puts the membership card window through its states inside a running UI and checks the lines,
// buttons and packets that result. SetUp starts the game fixture and the play windows, then lays a
// blank card in the bag. Show opens a card the way the inventory does, Click hands a button's
// notification to the window, and HoldCircle or Deliver changes what is known of the circle. The
// window identifies its card by key, so the same key shown twice closes it, and a card that leaves
// its owner ends what was open for it.
constexpr t_ItemKey kBlankKey{{0x55, 0x66, 0x77, 0x88}};
// No case puts a record under this key into the bag or the equipment, so a card shown with it
// counts as somebody else's.
constexpr t_ItemKey kOtherKey{{0x99, 0, 0, 1}};

class GuildCardTest : public GuildFixture, public uitest::UiFixture {
 protected:
  // The order matters: the UI manager belongs to the game, and the card window can be looked up
  // only after InitPlayMain.
  void SetUp() override {
    GuildFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    card = dynamic_cast<CGWGuildCardInfoFrame*>(game->m_pUIManager->GetPlayWindow(kWndGuildCard));
    ASSERT_TRUE(CGWBase::IsCreated(card));
    // This card takes one bag slot in each case, which is why the issue keypad later stops at 19
    // and not 20.
    own->m_pItems->Insert(-1, Card(kBlankKey, 0));
  }
  // Undoes SetUp backwards: the windows go while their UI still runs, and the game that owns the
  // UI manager goes last.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    GuildFixture::TearDown();
  }
  // Copies the whole list, so a comparison also fails on a line too many or a missing one.
  std::vector<std::u16string> Text() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < card->TextList().GetLineCount(); ++i) lines.push_back(card->TextList().GetLine(i).m_strText);
    return lines;
  }
  // Creation is tested first, so a destroyed window counts as not visible. Only the window's own
  // style bit is read, not its parent's.
  static bool Visible(const CGWBase& w) { return CGWBase::IsCreated(&w) && (w.GetStyle() & GWS_VISIBLE) != 0; }
  static bool Enabled(const CGWBase& w) { return (w.GetStyle() & GWS_DISABLED) == 0; }
  // Naming and issuing enabled.
  std::pair<bool, bool> Buttons() { return {Enabled(card->NameButton()), Enabled(card->IssueButton())}; }
  // Calls the handler directly and so passes over the disabled style: a case can press a button
  // that the player finds greyed out.
  void Click(CGWBase& wnd, uint32_t id) { wnd.OnCommand(GWBN_CLICKED, id, 0, 0, nullptr); }
  // The record is dropped on return, so later checks go by the card's key and not by this item.
  void Show(const t_ItemKey& key, uint32_t circle) {
    auto item = Card(key, circle);
    game->m_pUIManager->ShowItemInfo(item.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  }
  // Needs the blank card not to be on show already, because a second Show of its key would hide
  // the card window. The returned object stays valid after its window is destroyed, so callers may
  // still ask it IsCreated.
  CGWGuildNameWnd& OpenNameWnd() {
    Show(kBlankKey, 0);
    Click(*card, CGWGuildCardInfoFrame::kNameId);
    return card->NameWnd();
  }

  CGWGuildCardInfoFrame* card = nullptr;
};

// Shows no card at all, so it fixes the creation state from which the other cases start.
TEST_F(GuildCardTest, TheWindowStandsInTheTableHidden) {
  const t_PlayWindowRow* row = FindPlayWindowRow(kWndGuildCard);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::u16string(row->m_pszCaption), u"サークル会員証");
  EXPECT_EQ(row->m_dwStyle, 0x20107582u);
  EXPECT_FALSE(Visible(*card));
  RECT rc;
  card->GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 148);
  EXPECT_EQ(Buttons(), std::make_pair(false, false)) << "both disabled at creation";
  EXPECT_TRUE(card->TextList().IsWordWrap()) << "the text drawn a byte a step, broken at its width";
  EXPECT_EQ(card->Icon().GetItemCount(), 0);
}

TEST_F(GuildCardTest, ABlankCardOffersNamingAndTheSameCardTwiceHides) {
  auto info = dynamic_cast<CGWItemInfoFrame*>(game->m_pUIManager->GetPlayWindow(kWndItemInfo));
  Show(kBlankKey, 0);
  EXPECT_TRUE(Visible(*card));
  EXPECT_FALSE(Visible(*info)) << "a card never goes to the item information";
  EXPECT_EQ(Text(), (std::vector<std::u16string>{u"会員証", u"未設定"}));
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  EXPECT_EQ(card->Icon().GetItemCount(), 1);
  EXPECT_TRUE(card->IsOwnCard());
  // The same key again works as a toggle: the window hides and forgets key, lines and icon, so a
  // third Show would open it afresh.
  Show(kBlankKey, 0);
  EXPECT_FALSE(Visible(*card));
  EXPECT_TRUE(card->CardKey().IsZero());
  EXPECT_TRUE(Text().empty());
  EXPECT_EQ(card->Icon().GetItemCount(), 0);
}

TEST_F(GuildCardTest, TheLinesOfANamedCardFollowTheCircleAndTheOwner) {
  // ownRank 2 is the leader, 1 the sub-leader, 0 a plain member and 3 an expelled one, who also
  // drops out of the count, so 2/30 becomes 1/30. A state of 1 means dissolved.
  const struct {
    const char* what;
    uint32_t ownRank, state;
    t_ItemKey key;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"leader", 2, 0, kCardKey, {u"会員証", u"サークル名： 白猫団", u"会員数： 2/30", u"リーダー"}},
      {"sub-leader", 1, 0, kCardKey, {u"会員証", u"サークル名： 白猫団", u"会員数： 2/30", u"サブリーダー"}},
      {"member", 0, 0, kCardKey, {u"会員証", u"サークル名： 白猫団", u"会員数： 2/30", u"一般会員"}},
      {"expelled: no rank line", 3, 0, kCardKey, {u"会員証", u"サークル名： 白猫団", u"会員数： 1/30"}},
      {"a card the own character does not hold", 2, 0, kOtherKey, {u"会員証", u"サークル名： 白猫団"}},
      {"dissolved", 2, 1, kCardKey, {u"会員証", u"解散しました。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoldCircle(c.ownRank, 0, c.state);
    // Most rows reuse kCardKey. Without hiding first, the next Show would toggle the window shut
    // instead of filling it.
    card->ShowWindow(GW_SW_HIDE);
    Show(c.key, kCircle);
    EXPECT_TRUE(Visible(*card));
    EXPECT_EQ(Text(), c.lines);
    // The same for all rows: a card that names a circle offers issuing whatever the rank, and the
    // right to issue is tested only on the click.
    EXPECT_EQ(Buttons(), std::make_pair(false, true));
  }
}

TEST_F(GuildCardTest, AnotherCardReplacesTheContentsAtOnce) {
  HoldCircle(2, 0);
  Show(kCardKey, kCircle);
  // A different key replaces and does not toggle. One icon afterwards, not two, shows that the old
  // card's was taken out.
  Show(kBlankKey, 0);
  EXPECT_TRUE(Visible(*card));
  EXPECT_EQ(Text(), (std::vector<std::u16string>{u"会員証", u"未設定"}));
  EXPECT_EQ(card->Icon().GetItemCount(), 1);
}

TEST_F(GuildCardTest, ACircleNotYetHeldIsAskedForAndItsAnswerRebuildsTheLines) {
  Show(kCardKey, kCircle);
  EXPECT_EQ(Text(), std::vector<std::u16string>{u"会員証"});
  ASSERT_EQ(Sent(384).size(), 1u);
  // No Show follows, so the lines below prove that the open window rebuilds itself when the circle
  // becomes known.
  HoldCircle(0, 0);
  EXPECT_EQ(Text(), (std::vector<std::u16string>{u"会員証", u"サークル名： 白猫団", u"会員数： 2/30", u"一般会員"}));
  // A refusing answer about the circle closes the window; one about another circle does not.
  Deliver(InfoRes(5, 0, kCircle + 1, RecordRun()));
  EXPECT_TRUE(Visible(*card));
  Deliver(InfoRes(5, 0, kCircle, RecordRun()));
  EXPECT_FALSE(Visible(*card));
  EXPECT_TRUE(card->CardKey().IsZero());
}

TEST_F(GuildCardTest, ACardThatLeavesTheBagClosesTheWindowOnTheNextFrame) {
  Show(kBlankKey, 0);
  card->Refresh();
  EXPECT_TRUE(Visible(*card));
  // Deleting the record is not expected to close anything by itself; the guild manager's Update
  // below is the frame that notices.
  own->m_pItems->DeleteByKey(kBlankKey);
  guilds->Update();
  EXPECT_FALSE(Visible(*card));
  EXPECT_TRUE(card->CardKey().IsZero());
}

TEST_F(GuildCardTest, TheCardsIconCannotBeDraggedOut) {
  Show(kBlankKey, 0);
  // Press, right press, move and drag query are all refused, so no stage of a drag gets through.
  for (uint32_t code : {GWIVN_PRESS, GWIVN_RIGHTPRESS, GWIVN_MOVE, GWIVN_DRAGQUERY})
    EXPECT_EQ(card->OnCommand(code, 0, 0, 0, &card->Icon()), GW_RESULT_FAIL) << code;
}

TEST_F(GuildCardTest, NamingOpensTheNameWindowOverTheCard) {
  CGWGuildNameWnd& wnd = OpenNameWnd();
  ASSERT_TRUE(Visible(wnd));
  EXPECT_EQ(wnd.GetCtrlID(), CGWGuildCardInfoFrame::kNameWndId);
  EXPECT_EQ(wnd.Text(), u"サークル設立");
  RECT rc, at;
  wnd.GetWindowRect(&rc);
  card->GetWindowRect(&at);
  EXPECT_EQ(rc.right - rc.left, 240);
  EXPECT_EQ(rc.bottom - rc.top, 114);
  EXPECT_EQ(rc.left, at.left);
  EXPECT_EQ(rc.top, at.top);
  EXPECT_EQ(Ui().GetFocus(), &wnd.Edit());
  // Hiding the card window destroys it.
  card->ShowWindow(GW_SW_HIDE);
  EXPECT_FALSE(wnd.IsCreated());
}

TEST_F(GuildCardTest, ARefusedNameKeepsTheWindowOpen) {
  CGWGuildNameWnd& wnd = OpenNameWnd();
  // In turn: empty, eleven characters where ten pass in the next test, a space inside, a leading
  // digit, and an underscore.
  for (const char16_t* name : {u"", u"abcdefghijk", u"白猫 団", u"1abc", u"ab_c"}) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    wnd.Edit().SetEditText(name);
    // Counted before the click so that LinesSince returns only the message of this name.
    const size_t n = Lines().size();
    Click(wnd, CGWGuildNameWnd::kOkId);
    EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"不適切な名前です。"});
    EXPECT_TRUE(Visible(wnd));
    EXPECT_FALSE(Ui().IsDestroyPending(&wnd));
  }
  EXPECT_TRUE(Sent(379).empty());
}

TEST_F(GuildCardTest, AnAcceptedNameFoundsTheCircleWithTheCardsKey) {
  CGWGuildNameWnd& wnd = OpenNameWnd();
  wnd.Edit().SetEditText(u"白猫団abcdefg");
  Click(wnd, CGWGuildNameWnd::kOkId);
  // The click merely queues the destruction; the window exists until DestroyPendingWindows runs
  // below.
  EXPECT_TRUE(Ui().IsDestroyPending(&wnd));
  std::vector<uint8_t> expected = Common();
  // The key's four words, each little-endian, follow the common head.
  Append(expected, {0x55, 0, 0, 0, 0x66, 0, 0, 0, 0x77, 0, 0, 0, 0x88, 0, 0, 0});
  for (char16_t ch : std::u16string(u"白猫団abcdefg")) Append(expected, {uint8_t(ch & 0xFF), uint8_t(ch >> 8)});
  // The name field holds 32 UTF-16 units. Ten are used, so 22 units or 44 zero bytes fill it up.
  expected.resize(expected.size() + 2 * (32 - 10), 0);
  EXPECT_EQ(OnlySent(379), expected);
  Ui().DestroyPendingWindows();
  EXPECT_FALSE(wnd.IsCreated());
  // Cancel closes without sending.
  Click(*card, CGWGuildCardInfoFrame::kNameId);
  ASSERT_TRUE(Visible(wnd));
  Click(wnd, CGWGuildNameWnd::kCancelId);
  EXPECT_FALSE(Visible(wnd));
  // Still the one packet of the accepted name; cancelling added none.
  EXPECT_EQ(Sent(379).size(), 1u);
}

TEST_F(GuildCardTest, ANamedCardOfADissolvedCircleSaysSoOnNaming) {
  Deliver(InfoRes(8, 0, kCircle, RecordRun()));  // dissolved
  ASSERT_TRUE(guilds->IsDisbanded(kCircle));
  Show(kCardKey, kCircle);
  EXPECT_EQ(Text(), (std::vector<std::u16string>{u"会員証", u"解散しました。"}));
  const size_t n = Lines().size();
  // Naming is disabled for a card with a circle, but Click reaches the handler anyway, which
  // answers with a message and opens no window.
  Click(*card, CGWGuildCardInfoFrame::kNameId);
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"このサークルは解散しました。"});
  EXPECT_FALSE(card->NameWnd().IsCreated());
}

TEST_F(GuildCardTest, IssuingAsksForACountUpToTheBagsRoomAndSendsIt) {
  HoldCircle(2, 0);
  Show(kCardKey, kCircle);
  Click(*card, CGWGuildCardInfoFrame::kIssueId);
  CGWNumInputFrame* keypad = card->CountInput();
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->Minimum(), 1);
  // The named card is worn, not carried in the bag, so only the blank one is subtracted: 20 - 1 =
  // 19.
  EXPECT_EQ(keypad->Maximum(), 19) << "a bag of 20 holding the blank card";
  EXPECT_EQ(keypad->Value(), 1);
  EXPECT_EQ(keypad->GetCtrlID(), CGWGuildCardInfoFrame::kCountId);
  EXPECT_TRUE(Sent(386).empty()) << "nothing before the count";
  // Stands in for the keypad's OK with a count of 3. The keypad is gone afterwards, so its pointer
  // must not be used again.
  card->OnCommand(GW_NM_NUMINPUT_OK, 3, 0, 0, keypad);
  EXPECT_EQ(card->CountInput(), nullptr);
  std::vector<uint8_t> expected = Common();
  // Six little-endian words, 24 bytes, with the entered count last.
  Append(expected, {42, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0, 0x44, 0, 0, 0, 3, 0, 0, 0});
  EXPECT_EQ(OnlySent(386), expected);
}

TEST_F(GuildCardTest, IssuingIsRefusedWithoutTheRightOrWhileShopping) {
  HoldCircle(0, 0);
  Show(kCardKey, kCircle);
  const size_t n = Lines().size();
  Click(*card, CGWGuildCardInfoFrame::kIssueId);
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"権限がないので会員証を発行できません。"});
  EXPECT_EQ(card->CountInput(), nullptr);
  HoldCircle(2, 0);
  CGWShopFrame* shop = game->m_pUIManager->GetShopFrm();
  ASSERT_TRUE(CGWBase::IsCreated(shop));
  // The rank now suffices, so the open shop alone keeps the keypad away.
  shop->ShowWindow(GW_SW_NORMAL);
  Click(*card, CGWGuildCardInfoFrame::kIssueId);
  EXPECT_EQ(card->CountInput(), nullptr);
  shop->ShowWindow(GW_SW_HIDE);
  // The keypad closes with any show change of the card window, and a count
  // for a card no longer held sends nothing.
  Click(*card, CGWGuildCardInfoFrame::kIssueId);
  ASSERT_NE(card->CountInput(), nullptr);
  card->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(card->CountInput(), nullptr);
  Show(kCardKey, kCircle);
  Click(*card, CGWGuildCardInfoFrame::kIssueId);
  CGWNumInputFrame* keypad = card->CountInput();
  ASSERT_NE(keypad, nullptr);
  // Taken from the equipment, where this card is held, while the keypad is still open.
  own->m_pEquipment->DeleteByKey(kCardKey);
  card->OnCommand(GW_NM_NUMINPUT_OK, 2, 0, 0, keypad);
  EXPECT_TRUE(Sent(386).empty());
}

}  // namespace
