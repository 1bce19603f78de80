// The party frame's create view, options panel and rename window: the name
// checks before anything is sent, the modes as the server states them and
// the set requests of the boxes, the rename refusal, and the buttons the
// play mode switches off and on.
#include "PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWPartyFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"

namespace {

using namespace partytest;

// Works the party frame through the command handlers of its views and checks the lines printed,
// the requests sent and the style bits of the controls. The function here adds the wording of the
// name checks to the shared party texts, and the fixture's constructor passes the list on before
// SetUp makes any window. Lead puts the own character and the companion in a party with chosen
// modes. Where the options panel has to be open, a test first clicks the options button, which
// folds the panel again on the next click.
std::vector<zorvtest::Sms2Message> Texts() {
  auto texts = PartyTexts();
  for (auto [n, text] : std::initializer_list<std::pair<uint32_t, const char16_t*>>{{2203, u"名前が不正"},
                                                                                    {2204, u"使えない言葉"},
                                                                                    {2205, u"短すぎ"},
                                                                                    {2206, u"制御文字"},
                                                                                    {2207, u"空白"},
                                                                                    {2209, u"%d文字まで"},
                                                                                    {7208, u"パーティ"}})
    texts.push_back({n, text});
  return texts;
}

class PartyWindowsTest : public PartyFixture, public uitest::UiFixture {
 protected:
  PartyWindowsTest() : PartyFixture(Texts()) {}
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    // The cast is unchecked, so kWndParty has to name a CGWPartyFrame.
    frame = static_cast<CGWPartyFrame*>(game->m_pUIManager->GetPlayWindow(kWndParty));
    ASSERT_TRUE(CGWBase::IsCreated(frame));
  }
  void TearDown() override {
    // The windows are released while the fixture's game still exists, since the UI manager belongs
    // to it.
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }
  void Receive(const std::vector<uint8_t>& m) { party->OnPartyData(m.data(), m.size()); }
  // The own character leads a party of two with the modes and rename flag.
  void Lead(int8_t exp, int8_t loot, int8_t follow, uint8_t rename) {
    // The party id is kept on the characters as well as in the manager's state, so both are set to
    // agree.
    own->m_dwPartyId = kParty;
    mate->m_dwPartyId = kParty;
    Receive(PartyState(kParty, 2, kOwnId, u"隊")
                .Modes(exp, loot, follow, rename)
                .Member(kOwnId, u"旅人", 0, 0)
                .Member(kMateId, u"相棒", 0, 0)
                .Bytes());
  }
  // Reads only the window's own style bit, so the result says nothing about whether a parent is
  // hidden.
  static bool Visible(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  static bool Enabled(const CGWBase& w) { return (w.GetStyle() & GWS_DISABLED) == 0; }
  CGWPartyOptWnd& Options() { return frame->PartyView().Options(); }
  // Calls the handler directly, without a mouse or a hit test. A hidden or disabled control can
  // therefore be clicked too, which lets a test reach the checks behind it.
  void Click(CGWBase& wnd, uint32_t id) { wnd.OnCommand(GWBN_CLICKED, id, 0, 0, nullptr); }
  // The boxes come in pairs for follow, experience and loot, the first of a pair standing for 0
  // and the second for 1. Follow 1, experience 1 and loot 0 thus give 0,1, 0,1, 1,0.
  std::vector<int> Ticks() {
    std::vector<int> ticks;
    for (uint32_t id = 1013; id <= 1018; ++id) ticks.push_back(Options().Check(id).GetCheck());
    return ticks;
  }

  CGWPartyFrame* frame = nullptr;
};

TEST_F(PartyWindowsTest, TheCreateViewRefusesBadNamesAndSendsAGoodOne) {
  CGWPartyCreateWnd& view = frame->CreateView();
  // Each name breaks one rule: empty, two characters, a plain blank, the ideographic blank U+3000,
  // a tab, which counts as a control character and not as a blank, and 13 characters, where the
  // limit 12 is filled into the text.
  const struct {
    std::u16string name;
    std::vector<std::u16string> lines;
  } refused[] = {
      {u"", {u"名前が不正"}},    {u"ab", {u"短すぎ"}},      {u"ab c", {u"空白"}},
      {u"ab\u3000c", {u"空白"}}, {u"ab\tc", {u"制御文字"}}, {u"abcdefghijklm", {u"12文字まで"}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    view.Form().Edit().SetEditText(c.name.c_str());
    // The mark is taken just before the click, so only the lines this name causes are compared.
    const size_t n = Lines().size();
    Click(view, CGWPartyCreateWnd::kOk);
    EXPECT_EQ(LinesSince(n), c.lines);
    EXPECT_TRUE(Sent(179).empty());
    EXPECT_EQ(view.Form().Name(), c.name) << "a refused name stays for correcting";
  }
  // Exactly 12 characters, the longest name allowed. Once it is sent, OK is disabled and the entry
  // is emptied, whereas a refused name stays in it.
  view.Form().Edit().SetEditText(u"abcdefghijkl");
  Click(view, CGWPartyCreateWnd::kOk);
  ASSERT_EQ(Sent(179).size(), 1u);
  EXPECT_FALSE(Enabled(view.Form().Ok()));
  EXPECT_EQ(view.Form().Name(), u"");
  view.Form().Edit().SetEditText(u"xyz");
  Click(view, CGWPartyCreateWnd::kCancel);
  EXPECT_EQ(view.Form().Name(), u"") << "cancel empties the entry";
  RECT preferred;
  view.GetPreferredRect(&preferred);
  EXPECT_EQ(preferred.right, 200);
  EXPECT_EQ(preferred.bottom, 74);
}

TEST_F(PartyWindowsTest, TheOptionsShowThePartysModesAndSendTheLeadersChoice) {
  // The order is experience, loot, follow, rename flag, which differs from the order of the boxes
  // on the panel.
  Lead(1, 0, 1, 0);
  CGWButtonCtrl* pOptions = frame->PartyView().Button(CGWPartyWnd2::kOptions);
  ASSERT_NE(pOptions, nullptr);
  EXPECT_TRUE(Visible(*pOptions));
  EXPECT_FALSE(Visible(Options()));
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  EXPECT_TRUE(Visible(Options()));
  RECT client;
  frame->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 180) << "the frame widens for the panel";
  // follow 1, experience 1, loot 0
  EXPECT_EQ(Ticks(), (std::vector<int>{0, 1, 0, 1, 1, 0}));
  EXPECT_TRUE(Enabled(Options().Check(1015)));
  EXPECT_FALSE(Visible(Options().RenameButton())) << "no rename flag";
  // Box 1017 is loot 0, which is already the party's mode, and the click sends the request all the
  // same.
  Click(Options(), 1017);
  const auto sent = Sent(188);
  ASSERT_EQ(sent.size(), 1u);
  // The party id is at 24, the kind of mode at 28 and the chosen value at 40, the last four of the
  // 44 bytes. The eight bytes at 32 stay 0 for a mode change.
  ASSERT_EQ(sent[0].size(), 44u);
  EXPECT_EQ(U32At(sent[0], 24), kParty);
  EXPECT_EQ(U32At(sent[0], 28), 4u) << "loot";
  EXPECT_EQ(U64At(sent[0], 32), 0u);
  EXPECT_EQ(U32At(sent[0], 40), 0u);
  // The same button folds the panel, and the frame goes back from 180 to 160 wide.
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  EXPECT_FALSE(Visible(Options()));
  frame->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 160);
}

TEST_F(PartyWindowsTest, AMemberWhoIsNotTheLeaderSendsNoMode) {
  own->m_dwPartyId = kParty;
  // The companion is named as leader here, so the own character is an ordinary member.
  Receive(PartyState(kParty, 2, kMateId, u"隊")
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kMateId, u"相棒", 0, 0)
              .Bytes());
  // The panel is still folded and the handler is called directly, so it is the code behind the box
  // that has to hold the request back.
  Click(Options(), 1014);
  EXPECT_TRUE(Sent(188).empty());
}

TEST_F(PartyWindowsTest, ARenameTheManagerRefusesClosesTheWindow) {
  Lead(0, 0, 0, 1);
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  ASSERT_TRUE(Visible(Options().RenameButton()));
  EXPECT_TRUE(Enabled(Options().RenameButton()));
  Click(Options(), CGWPartyOptWnd::kRename);
  CGWPartyNameChangeWnd& rename = Options().RenameWnd();
  // The window is made by the click on the rename button, while RenameWnd hands out a reference to
  // the panel's own object.
  ASSERT_TRUE(rename.IsCreated());
  EXPECT_TRUE(Visible(rename));
  EXPECT_EQ(rename.GetCtrlID(), CGWPartyOptWnd::kRenameWndId);
  // The rename flag goes before OK is pressed.
  Receive(PartyState(kParty, 2, kOwnId, u"隊")
              .Modes(0, 0, 0, 0)
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kMateId, u"相棒", 0, 0)
              .Bytes());
  // The window was opened while renaming was allowed, and the state just received has withdrawn
  // it. OK therefore gets as far as the manager, which prints its refusal and sends no 190, and
  // the window closes anyway.
  rename.Form().Edit().SetEditText(u"newname");
  const size_t n = Lines().size();
  Click(rename, CGWPartyNameChangeWnd::kOk);
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"m1070"});
  EXPECT_TRUE(Sent(190).empty());
  EXPECT_FALSE(Visible(rename));
}

TEST_F(PartyWindowsTest, ARenameIsSentAndTheWindowCloses) {
  Lead(0, 0, 0, 1);
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  Click(Options(), CGWPartyOptWnd::kRename);
  CGWPartyNameChangeWnd& rename = Options().RenameWnd();
  rename.Form().Edit().SetEditText(u"newname");
  Click(rename, CGWPartyNameChangeWnd::kOk);
  EXPECT_EQ(Sent(190).size(), 1u);
  EXPECT_FALSE(Visible(rename));
  // Folding the panel closes an open rename window.
  Ui().DestroyPendingWindows();
  // The closed window's pending destruction is completed first, so that this click opens it
  // afresh. The reference taken earlier still names the same object and shows the new window.
  Click(Options(), CGWPartyOptWnd::kRename);
  ASSERT_TRUE(Visible(rename));
  // This click folds the panel, and the rename window must not stay open without it.
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  EXPECT_FALSE(Visible(rename));
}

TEST_F(PartyWindowsTest, TheButtonsFollowThePlayMode) {
  Lead(0, 0, 0, 1);
  game->m_pUIManager->EnablePartyButtons(false);
  EXPECT_FALSE(Enabled(*frame->PartyView().Button(CGWPartyWnd2::kLeave)));
  EXPECT_FALSE(Enabled(*frame->PartyView().Button(CGWPartyWnd2::kInvite)));
  EXPECT_FALSE(Enabled(frame->CreateView().Form().Ok()));
  EXPECT_FALSE(Enabled(Options().RenameButton()));
  // Switching on again does not enable every button blindly: each keeps its own condition.
  // Inviting still lacks a target, while the rename button comes back because Lead set the rename
  // flag.
  game->m_pUIManager->EnablePartyButtons(true);
  EXPECT_TRUE(Enabled(*frame->PartyView().Button(CGWPartyWnd2::kLeave)));
  EXPECT_FALSE(Enabled(*frame->PartyView().Button(CGWPartyWnd2::kInvite))) << "inviting waits for a target";
  EXPECT_TRUE(Enabled(frame->CreateView().Form().Ok()));
  EXPECT_TRUE(Enabled(Options().RenameButton())) << "the party may be renamed";
}

TEST_F(PartyWindowsTest, LeavingThePartyFoldsTheOptions) {
  Lead(0, 0, 0, 0);
  Click(frame->PartyView(), CGWPartyWnd2::kOptions);
  ASSERT_TRUE(Visible(Options()));
  // Leaving the party folds it too.
  own->m_dwPartyId = 0;
  // The new state lists only the companion, matching the party id just cleared on the own
  // character.
  Receive(PartyState(kParty, 1, kMateId, u"隊").Member(kMateId, u"相棒", 0, 0).Bytes());
  // Update is called by hand to give the frame its turn to notice that the party is gone.
  frame->Update();
  EXPECT_FALSE(Visible(Options()));
  EXPECT_FALSE(Visible(*frame->PartyView().Button(CGWPartyWnd2::kOptions)));
}

}  // namespace
