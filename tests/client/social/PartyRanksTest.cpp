// The party's ranks window: opened by the rank data answer laid out by hand
// (a hostile count reads no further than the message), figures dragged only
// with the edit flag and only onto free places, OK sending 194 only for
// changed ranks, and members leaving the scale with the party.
#include "PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWPartyRanks.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"

namespace {

using namespace partytest;

// Drives the party's rank scale from hand-built messages through to the request it sends back.
// SetUp builds the play windows and hands the party manager three members: the own character, who
// leads, with rank 3, the companion with 5 and the third with 0. Answer asks for the rank data and
// delivers a reply, which opens the window, so each test starts with it. Drag then moves a figure
// by mouse events, and the tests compare the rows and the recorded requests 194.
class PartyRanksTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    ranks = dynamic_cast<CGWPartyRanks*>(game->m_pUIManager->GetPlayWindow(kWndPartyRanks));
    ASSERT_TRUE(CGWBase::IsCreated(ranks));
    own->m_dwPartyId = kParty;
    Receive(PartyState(kParty, 3, kOwnId, u"隊")
                .Member(kOwnId, u"旅人", kOwnFloor, 3)
                .Member(kMateId, u"相棒", kOwnFloor, 5)
                .Member(kThirdId, u"三人目", kOwnFloor, 0)
                .Bytes());
  }
  void TearDown() override {
    // The windows go first, then the UI, then the fixture, the reverse of SetUp, because the UI
    // manager is reached through the fixture's game.
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }
  void Receive(const std::vector<uint8_t>& m) { party->OnPartyData(m.data(), m.size()); }
  // Answer 193 to a request: the edit byte, the count byte and the entries
  // (member ids only) that fit uRoom entries.
  void Answer(uint8_t byEdit, uint8_t byCount, const std::vector<uint64_t>& ids, int16_t shResult = 0) {
    // The request goes out before its answer. A failed assertion here leaves only this helper, not
    // the calling test.
    ASSERT_TRUE(party->SendRankDataReq());
    ServerMessage m(193, 32 + 160 * ids.size());
    for (size_t i = 0; i < ids.size(); ++i) m.U64(32 + 160 * i, ids[i]);
    std::vector<uint8_t> bytes(m.Data(), m.Data() + m.Size());
    // The head bytes are patched after the entries are laid out, so the count can disagree with
    // the real length: Answer(0, 255, {kMateId}) claims 255 entries in 32 + 160 = 192 bytes.
    bytes[28] = byEdit;
    bytes[29] = byCount;
    bytes[10] = static_cast<uint8_t>(shResult);
    bytes[11] = static_cast<uint8_t>(static_cast<uint16_t>(shResult) >> 8);
    party->OnRankDataRes(bytes.data(), bytes.size());
  }
  // The client point of a place inside the band.
  static int X(int nPlace) { return CGWPartyRanks::PlaceX(nPlace); }
  // Both ends are places on the scale, and the figure is chosen by where it stands: Drag(5, 9)
  // takes the companion because its rank is 5.
  void Drag(int nFrom, int nTo) {
    ranks->OnButtonDown(1, 0, X(nFrom), 60);
    ranks->OnMouseMove(1, X(nTo), 60);
    ranks->OnButtonUp(1, 0, X(nTo), 60);
  }
  std::vector<int32_t> Placed() {
    std::vector<int32_t> placed;
    for (const auto& row : ranks->Rows()) placed.push_back(row.m_nPlacedRank);
    return placed;
  }
  bool Shown() const { return ranks->IsWindowVisible(false); }

  CGWPartyRanks* ranks = nullptr;
};

TEST_F(PartyRanksTest, TheAnswerOpensTheScaleWithThePartysRanks) {
  Answer(1, 2, {kOwnId, kMateId});
  ASSERT_TRUE(Shown());
  // The answer carried two entries, yet there are three rows, since the rows follow the party
  // state.
  ASSERT_EQ(ranks->Rows().size(), 3u) << "every member, in member order";
  EXPECT_EQ(ranks->Rows()[1].m_qwId, kMateId);
  EXPECT_EQ(Placed(), (std::vector<int32_t>{3, 5, 0}));
  EXPECT_TRUE(ranks->IsEditable());
  EXPECT_EQ(ranks->OkButton().GetStyle() & GWS_DISABLED, 0u);
}

TEST_F(PartyRanksTest, AHostileCountReadsOnlyTheEntriesInTheMessage) {
  Answer(0, 255, {kMateId});
  ASSERT_TRUE(Shown());
  EXPECT_EQ(ranks->Rows().size(), 3u);
  EXPECT_FALSE(ranks->IsEditable());
}

TEST_F(PartyRanksTest, ARefusalClosesTheWindow) {
  Answer(1, 0, {});
  ASSERT_TRUE(Shown());
  const size_t n = Lines().size();
  Answer(1, 0, {}, -1);
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"m1444"});
  Ui().PumpMessages();
  EXPECT_FALSE(Shown());
}

TEST_F(PartyRanksTest, OnlyTheLeaderDragsAndOnlyOntoFreePlaces) {
  // No entries are needed here, as the ranks already came with the party state.
  Answer(0, 0, {});
  Drag(5, 9);
  EXPECT_EQ(Placed(), (std::vector<int32_t>{3, 5, 0})) << "no edit flag, no drag";
  ranks->ShowWindow(GW_SW_HIDE);
  Answer(1, 0, {});
  Drag(5, 9);
  EXPECT_EQ(Placed(), (std::vector<int32_t>{3, 9, 0}));
  Drag(9, 3);
  EXPECT_EQ(Placed(), (std::vector<int32_t>{3, 9, 0})) << "place 3 is taken: it stays where it was free";
  EXPECT_FALSE(ranks->IsDragging());
  // Places run from right to left and are clamped at the ends: a point left of the band gives the
  // highest place, 13, and one far to the right gives 0.
  EXPECT_EQ(CGWPartyRanks::PlaceAt(-5), 13);
  EXPECT_EQ(CGWPartyRanks::PlaceAt(1000), 0);
}

TEST_F(PartyRanksTest, OkSendsTheChangedRanksAndUnchangedOnesJustClose) {
  Answer(1, 0, {});
  ranks->OnCommand(GWBN_CLICKED, CGWPartyRanks::kOk, 0, 0, &ranks->OkButton());
  Ui().PumpMessages();
  EXPECT_TRUE(Sent(194).empty());
  EXPECT_FALSE(Shown()) << "nothing moved: the window closes";
  Answer(1, 0, {});
  Drag(0, 12);
  ranks->OnCommand(GWBN_CLICKED, CGWPartyRanks::kOk, 0, 0, &ranks->OkButton());
  const auto sent = Sent(194);
  ASSERT_EQ(sent.size(), 1u);
  // One figure moved, but all three members are sent, 16 bytes each from offset 32 with the rank 8
  // bytes after the id. The third entry therefore starts at 64 and its new rank 12 lies at 72.
  ASSERT_EQ(sent[0].size(), 32u + 3 * 16);
  EXPECT_EQ(U64At(sent[0], 32), kOwnId);
  EXPECT_EQ(U32At(sent[0], 40), 3u);
  EXPECT_EQ(U64At(sent[0], 64), kThirdId);
  EXPECT_EQ(U32At(sent[0], 72), 12u);
  EXPECT_NE(ranks->OkButton().GetStyle() & GWS_DISABLED, 0u);
}

TEST_F(PartyRanksTest, AMemberWhoLeavesLeavesTheScale) {
  Answer(1, 0, {});
  // The state arrives while the window is open and also raises the own rank from 3 to 4, so the
  // test sees both the dropped row and the refreshed server rank.
  Receive(PartyState(kParty, 2, kOwnId, u"隊")
              .Member(kOwnId, u"旅人", kOwnFloor, 4)
              .Member(kMateId, u"相棒", kOwnFloor, 5)
              .Bytes());
  ASSERT_EQ(ranks->Rows().size(), 2u);
  EXPECT_EQ(ranks->Rows()[0].m_nServerRank, 4);
}

}  // namespace
