// The own party's loot lotteries: the server's openings, choices, closings
// and full lists laid out by hand, the texts waiting for the item's
// definition, and the own choices (261) with a pass being final.
#include "PartyFixture.h"

#include "CItemSrcParamCl.h"
#include "PlayerRecordRun.h"

namespace {

using namespace partytest;

constexpr uint32_t kItem = 9001;

std::vector<zorvtest::Sms2Message> LotTexts() {
  std::vector<zorvtest::Sms2Message> texts = PartyTexts();
  texts.push_back({1400, u"start %s %s"});
  texts.push_back({1401, u"won %s %s"});
  texts.push_back({1402, u"all passed %s"});
  texts.push_back({1403, u"nobody %s"});
  texts.push_back({1404, u"passed %s %s"});
  texts.push_back({1405, u"joined %s %s"});
  texts.push_back({1446, u"start %s"});
  return texts;
}

class LotteryTest : public PartyFixture {
 protected:
  LotteryTest() : PartyFixture(LotTexts()) {}
  void SetUp() override {
    PartyFixture::SetUp();
    own->m_dwPartyId = kParty;
    const auto state = PartyState(kParty, 2, kOwnId, u"隊")
                           .Member(kOwnId, u"旅人", kOwnFloor, 3)
                           .Member(kMateId, u"相棒", kOwnFloor, 5)
                           .Bytes();
    party->OnPartyData(state.data(), state.size());
  }
  // Definition of the lottery item, named "剣".
  void KnowItem() {
    zorvtest::PlayerRecordRun r;
    r.Rec(62).At(4).U32(kItem).At(36);
    r.Rec(56).At(4).Key(kItem).At(20).U32(kItem).At(84);
    r.Rec(57).At(20).U32(kItem).At(28).Text(u"NAME:剣;");
    const auto answer = zorvtest::DefinitionAnswer(238, r.Bytes());
    game->m_pItemSrcParam->Decode(answer.data(), answer.size());
    ASSERT_NE(game->m_pItemSrcParam->Find(kItem), nullptr);
  }
  // 259 with lotteries {number, word A, item, word B}.
  void Start(std::vector<uint32_t> numbers, uint32_t dwParty = kParty) {
    ServerMessage m(259, 40 + 16 * numbers.size());
    m.U32(28, dwParty).U32(32, 7).U32(36, static_cast<uint32_t>(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) m.U32(40 + 16 * i, numbers[i]).U32(48 + 16 * i, kItem);
    party->OnOwnerMessage("CPartyManagerCl::RecvLotStart", m.Data(), m.Size());
  }
  void Member(uint32_t dwNumber, uint64_t qwId, int32_t nValue) {
    ServerMessage m(262, 44);
    m.U32(24, kParty).U64(28, qwId).U32(36, dwNumber).U32(40, static_cast<uint32_t>(nValue));
    party->OnOwnerMessage("CPartyManagerCl::RecvLotResult", m.Data(), m.Size());
  }
  void Close(uint32_t dwNumber, uint64_t qwWinner, int32_t nValue) {
    ServerMessage m(260, 52);
    m.U32(24, kParty).U32(28, dwNumber).U64(32, qwWinner).U32(48, static_cast<uint32_t>(nValue));
    party->OnOwnerMessage("CPartyManagerCl::RecvLotEntry", m.Data(), m.Size());
  }
  CLotItemListCl& Lots() { return party->GetLotList(); }
  std::vector<std::vector<uint8_t>> Choices() { return Sent(261); }
};

TEST_F(LotteryTest, AnOpeningListsEveryMemberAndAnnouncesOnceTheItemIsKnown) {
  const size_t n = Lines().size();
  Start({5});
  ASSERT_EQ(Lots().Lotteries().size(), 1u);
  const CLotItemCl& lot = Lots().Lotteries().at(5);
  EXPECT_EQ(lot.m_dwItemId, kItem);
  EXPECT_EQ(lot.m_dwWordC, 7u);
  ASSERT_EQ(lot.m_Entries.size(), 2u);
  EXPECT_EQ(lot.m_Entries[1].m_nValue, -1);
  EXPECT_TRUE(LinesSince(n).empty()) << "the item's definition is missing";
  KnowItem();
  party->Update();
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"start 隊 剣"});
  Start({5});
  EXPECT_EQ(LinesSince(n).size(), 1u) << "a number already listed is dropped";
  Start({6}, kParty + 1);
  EXPECT_EQ(Lots().Lotteries().size(), 1u) << "another party's lottery";
}

TEST_F(LotteryTest, ChoicesAndClosingsPrintTheirTexts) {
  KnowItem();
  Start({5, 6});
  const size_t n = Lines().size();
  Member(5, kMateId, 17);
  Member(5, kMateId, 3);
  Member(5, kMateId, -2);
  Close(5, kMateId, 17);
  Close(6, 0, -4);
  Close(6, 0, -2);
  EXPECT_EQ(LinesSince(n), (std::vector<std::u16string>{u"joined 相棒 剣", u"passed 相棒 剣", u"won 相棒 剣"}))
      << "a value over a choice changes nothing; -4 closes silently";
  EXPECT_TRUE(Lots().Lotteries().empty());
}

TEST_F(LotteryTest, JoinedMayStillPassButAPassIsFinal) {
  Start({5, 6});
  EXPECT_TRUE(party->SendLotReq(0, false, true)) << "join all";
  EXPECT_TRUE(party->SendLotReq(5, false, false)) << "answered: not sent again";
  EXPECT_TRUE(party->SendLotReq(5, true, false));
  EXPECT_TRUE(party->SendLotReq(5, true, false)) << "passed: not sent again";
  const auto sent = Choices();
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<uint8_t> expected = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x0D, 0x0C, 0x0B, 0x0A,
                                         kParty, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(sent[2].size(), 36u);
  EXPECT_EQ(std::vector<uint8_t>(sent[2].begin() + 12, sent[2].end()), expected);
  EXPECT_EQ(sent[0][28], 5u);
  EXPECT_EQ(sent[0][32], 0u) << "join";
  EXPECT_EQ(sent[1][28], 6u);
  EXPECT_EQ(Lots().CountOpen(), 1);
  EXPECT_TRUE(party->SendLotReq(0, true, false));
  EXPECT_EQ(Lots().CountOpen(), 0);
  EXPECT_FALSE(party->SendLotReq(0, true, true)) << "nothing open";
}

TEST_F(LotteryTest, AFullListRebuildsWithoutTextsAndKeepsTheOwnChoice) {
  KnowItem();
  Start({5});
  const size_t n = Lines().size();
  ServerMessage list(263, 36 + 88 * 2);
  list.U32(24, 9).U32(28, kParty).U32(32, 2);
  list.U32(36, 8).U32(48, kItem).U64(60, kOwnId).U32(68, static_cast<uint32_t>(-2)).U64(76, kMateId).U32(84, 4);
  list.U32(124, 9).U32(136, kItem).U64(148, kOwnId).U32(156, 12);
  party->OnOwnerMessage("CPartyManagerCl::RecvLotEnd", list.Data(), list.Size());
  EXPECT_TRUE(LinesSince(n).empty());
  ASSERT_EQ(Lots().Lotteries().size(), 2u);
  const CLotItemCl& passed = Lots().Lotteries().at(8);
  EXPECT_EQ(passed.m_dwWordC, 9u);
  EXPECT_EQ(passed.m_byPassed, 1u);
  EXPECT_EQ(CLotItemListCl::FindEntry(const_cast<CLotItemCl&>(passed), kMateId)->m_nValue, 4);
  EXPECT_EQ(Lots().CountOpen(), 1) << "lottery 9 joined, not passed";
  // A count past the message's end reads only what is there.
  list.U32(32, 1000);
  party->OnOwnerMessage("CPartyManagerCl::RecvLotEnd", list.Data(), list.Size());
  EXPECT_EQ(Lots().Lotteries().size(), 2u);
}

}  // namespace
