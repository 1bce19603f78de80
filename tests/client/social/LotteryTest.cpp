// The own party's loot lotteries: the server's openings, choices, closings
// and full lists laid out by hand, the texts waiting for the item's
// definition, and the own choices (261) with a pass being final.
#include "LotteryFixture.h"

namespace {

using namespace partytest;
using namespace lotterytest;
using LotteryTest = LotteryFixture;

// The announcement needs the item's name, so it is held back while the definition is missing. The
// opening therefore comes before KnowItem here, and it is the later Update that prints the line.
TEST_F(LotteryTest, AnOpeningListsEveryMemberAndAnnouncesOnceTheItemIsKnown) {
  const size_t n = Lines().size();
  Start({5});
  ASSERT_EQ(Lots().Lotteries().size(), 1u);
  const CLotItemCl& lot = Lots().Lotteries().at(5);
  EXPECT_EQ(lot.m_dwItemId, kItem);
  EXPECT_EQ(lot.m_dwWordC, 7u);
  ASSERT_EQ(lot.m_Entries.size(), 2u);
  // An entry stands at -1 until its member's choice comes; 0 and above are choices, and -2 is a
  // pass.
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
  // Of the three values for one member, 17 joins, 3 is dropped because a choice already stands,
  // and -2 still gets through, since a pass may follow a choice.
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
  // Joining all sends one message each for 5 and 6, and the pass on 5 is the third. The two
  // repeated requests return true without sending, so true does not prove that a message went out.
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
  // The head takes 36 bytes and each lottery 88, so the second starts at 36 + 88 = 124. Within a
  // record the item is at +12, and the entries start at +24, 16 bytes apart, with the value 8
  // bytes after the id.
  ServerMessage list(263, 36 + 88 * 2);
  list.U32(24, 9).U32(28, kParty).U32(32, 2);
  list.U32(36, 8).U32(48, kItem).U64(60, kOwnId).U32(68, static_cast<uint32_t>(-2)).U64(76, kMateId).U32(84, 4);
  list.U32(124, 9).U32(136, kItem).U64(148, kOwnId).U32(156, 12);
  party->OnOwnerMessage(ENetOwnerMsg::PartyLotEnd, list.Data(), list.Size());
  EXPECT_TRUE(LinesSince(n).empty());
  // Lottery 5 is not in the list and is gone afterwards: the list replaces what was held and does
  // not add to it.
  ASSERT_EQ(Lots().Lotteries().size(), 2u);
  const CLotItemCl& passed = Lots().Lotteries().at(8);
  EXPECT_EQ(passed.m_dwWordC, 9u);
  EXPECT_EQ(passed.m_byPassed, 1u);
  EXPECT_EQ(CLotItemListCl::FindEntry(const_cast<CLotItemCl&>(passed), kMateId)->m_nValue, 4);
  EXPECT_EQ(Lots().CountOpen(), 1) << "lottery 9 joined, not passed";
  // A count past the message's end reads only what is there.
  list.U32(32, 1000);
  party->OnOwnerMessage(ENetOwnerMsg::PartyLotEnd, list.Data(), list.Size());
  EXPECT_EQ(Lots().Lotteries().size(), 2u);
}

}  // namespace
