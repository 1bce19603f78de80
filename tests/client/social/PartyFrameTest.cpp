// The party frame in the play screen's window table: its views and buttons
// follow the party manager's state as the server describes it.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWPartyFrame.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "PartyMessages.h"
#include "PlayContextFixture.h"
#include "Social/CPartyManagerCl.h"

#include <string>
#include <vector>

namespace {

constexpr uint64_t kOwnId = 0xC000000100000001ull;
constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint32_t kParty = 12;

class PartyFrameTest : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  PartyFrameTest()
      : PlayContextFixture({{7208, u"パーティ"}, {2225, u"招待"}, {2210, u"%sさんから招待"}, {2221, u"誘う"},
                            {2222, u"抜ける"}, {2234, u"順位"}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    party = context->m_pParty;
    ASSERT_NE(party, nullptr);
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_byOwn = 1;
    own->SetName(u"旅人");
    ASSERT_TRUE(context->m_pActorManager->Add(own));
    ASSERT_TRUE(context->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(context->m_pUIManager->InitPlayMain());
    frame = static_cast<CGWPartyFrame*>(context->m_pUIManager->GetPlayWindow(kWndParty));
    ASSERT_TRUE(CGWBase::IsCreated(frame));
  }
  void TearDown() override {
    context->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  void Receive(const std::vector<uint8_t>& m) { party->OnPartyData(m.data(), m.size()); }
  static bool Visible(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  bool ButtonShown(uint32_t id) { return Visible(*frame->PartyView().Button(id)); }

  CPartyManagerCl* party = nullptr;
  CActorCl* own = nullptr;
  CGWPartyFrame* frame = nullptr;
};

TEST_F(PartyFrameTest, WithoutAPartyOnlyTheInviteButtonShows) {
  frame->Update();
  EXPECT_TRUE(Visible(frame->PartyView()));
  EXPECT_FALSE(Visible(frame->InviteView()));
  EXPECT_TRUE(ButtonShown(CGWPartyWnd2::kInvite));
  EXPECT_FALSE(ButtonShown(CGWPartyWnd2::kLeave));
  EXPECT_FALSE(ButtonShown(CGWPartyWnd2::kRank));
  EXPECT_EQ(frame->PartyView().RowCount(), 0u);
  EXPECT_EQ(frame->Text(), u"パーティ");
}

TEST_F(PartyFrameTest, EachOtherMemberGetsARowAndFourMembersHideTheInviteButton) {
  own->m_dwPartyId = kParty;
  Receive(zorvtest::PartyStateMessage(kParty, 4, kOwnId, u"旅の仲間")
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kMateId, u"相棒", 0, 0)
              .Member(kMateId + 1, u"三人目", 0, 0)
              .Member(kMateId + 2, u"四人目", 0, 0)
              .Bytes());
  ASSERT_EQ(frame->PartyView().RowCount(), 3u);
  EXPECT_EQ(frame->PartyView().Row(0)->GetMemberId(), kMateId);
  EXPECT_EQ(frame->PartyView().Row(2)->GetMemberId(), kMateId + 2);
  EXPECT_FALSE(frame->PartyView().Row(0)->IsLeader());
  EXPECT_FALSE(ButtonShown(CGWPartyWnd2::kInvite));
  EXPECT_TRUE(ButtonShown(CGWPartyWnd2::kLeave));
  EXPECT_TRUE(ButtonShown(CGWPartyWnd2::kRank));
  EXPECT_EQ(frame->Text(), u"旅の仲間");
  // The client area takes the party view's width.
  RECT client;
  frame->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 160);

  // Led by the mate, two members: one row with the leader's mark, no invite.
  Receive(zorvtest::PartyStateMessage(kParty, 2, kMateId)
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kMateId, u"相棒", 0, 0)
              .Bytes());
  ASSERT_EQ(frame->PartyView().RowCount(), 1u);
  EXPECT_TRUE(frame->PartyView().Row(0)->IsLeader());
  EXPECT_FALSE(ButtonShown(CGWPartyWnd2::kInvite));
}

TEST_F(PartyFrameTest, AnInvitationReplacesThePartyViewUntilItIsAnswered) {
  std::vector<uint8_t> ask(124, 0);
  ask[1] = 186;
  ask[3] = 124;
  ask[28] = 9;  // the invitation word
  const std::u16string inviter = u"誘う人";
  for (size_t i = 0; i < inviter.size(); ++i) {
    ask[32 + 2 * i] = static_cast<uint8_t>(inviter[i]);
    ask[33 + 2 * i] = static_cast<uint8_t>(inviter[i] >> 8);
  }
  party->OnInviteAsk(ask.data(), ask.size());
  EXPECT_TRUE(Visible(frame->InviteView()));
  EXPECT_FALSE(Visible(frame->PartyView()));
  EXPECT_EQ(frame->InviteView().TextCtrl().Text(), u"誘う人さんから招待");
  EXPECT_EQ(frame->Text(), u"招待");
  party->AnswerInvite(false);
  EXPECT_FALSE(Visible(frame->InviteView()));
  EXPECT_TRUE(Visible(frame->PartyView()));
}

// The frame keeps its place (42, 124) and takes the size of the view it
// shows: its client area 160 wide and three rows of 33 with the buttons
// (the standard button height) and 6 more below them; 180 wide and 136
// higher with the options; 168 x 72 for an invitation. The borders are the
// frame's own, as it stands at its place of 234 x 108 before the first update.
TEST_F(PartyFrameTest, TheFrameFitsTheShownViewAtItsPlace) {
  const auto box = [&] {
    RECT window{};
    frame->GetWindowRect(&window);
    return std::vector<int>{window.left, window.top, window.right - window.left, window.bottom - window.top};
  };
  RECT client{};
  frame->GetClientRect(&client);
  ASSERT_EQ(box(), (std::vector<int>{42, 124, 234, 108})) << "the place of the window table";
  const int borderW = 234 - (client.right - client.left), borderH = 108 - (client.bottom - client.top);
  const int h = Ui().GetMetric(21);
  const auto expect = [&](int w, int height, const char* what) {
    EXPECT_EQ(box(), (std::vector<int>{42, 124, w + borderW, height + borderH})) << what;
  };
  own->m_dwPartyId = kParty;
  Receive(zorvtest::PartyStateMessage(kParty, 2, kOwnId, u"旅の仲間")
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kMateId, u"相棒", 0, 0)
              .Bytes());
  expect(160, 3 * 33 + h + 6, "a party of two");
  // The rows stand in the member list at the view's corner, 136 wide and
  // three rows high.
  RECT list{}, view{}, row{};
  frame->PartyView().List().GetWindowRect(&list);
  frame->PartyView().GetWindowRect(&view);
  frame->PartyView().Row(0)->GetWindowRect(&row);
  const auto within = [](const RECT& inner, const RECT& outer) {
    return std::vector<int>{inner.left - outer.left, inner.top - outer.top, inner.right - inner.left,
                            inner.bottom - inner.top};
  };
  EXPECT_EQ(within(list, view), (std::vector<int>{0, 0, 136, 3 * 33}));
  EXPECT_EQ(within(row, list), (std::vector<int>{0, 0, 136, 33}));
  frame->PartyView().OnCommand(GWBN_CLICKED, CGWPartyWnd2::kOptions, 0, 0, nullptr);
  expect(180, 3 * 33 + h + 142, "with the options");
  frame->PartyView().OnCommand(GWBN_CLICKED, CGWPartyWnd2::kOptions, 0, 0, nullptr);
  expect(160, 3 * 33 + h + 6, "the options folded");
  std::vector<uint8_t> ask(124, 0);
  ask[1] = 186;
  ask[3] = 124;
  ask[28] = 9;
  party->OnInviteAsk(ask.data(), ask.size());
  expect(168, 72, "an invitation");
}

}  // namespace
