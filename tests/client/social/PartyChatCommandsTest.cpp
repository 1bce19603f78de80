// The chat commands that run through the party manager, the carry exchange
// and the UI requests of the running game: each sends its owner's request
// or says the refusal its owner's state gives.
#include "PartyFixture.h"

#include "CGameContextCl.h"
#include "Chat/CChatCommandSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace partytest;

// Each refusal's text is "r" and its number.
std::vector<zorvtest::Sms2Message> CommandTexts() {
  // The party texts come first, because a command can also make the party manager print. Digits
  // are taken from the thousands down, so 1016 becomes "r1016", and the letter r sets a command's
  // refusal apart from the manager's "m" texts.
  std::vector<zorvtest::Sms2Message> texts = PartyTexts();
  for (uint32_t n : {1007u, 1008u, 1009u, 1015u, 1016u, 1017u, 1019u, 1020u, 1023u, 1029u, 1030u, 1031u, 1033u,
                     1037u, 1038u, 1056u, 1069u})
    texts.push_back({n, u"r" + std::u16string(1, u'0' + n / 1000) + std::u16string(1, u'0' + n / 100 % 10) +
                            std::u16string(1, u'0' + n / 10 % 10) + std::u16string(1, u'0' + n % 10)});
  return texts;
}

// The fixture hands the larger set of texts to its base and builds the command table once the game
// stands. Run then sends a typed line through the play hooks, as far as the printed lines or the
// messages at the loopback server.
class PartyChatCommands : public PartyFixture {
 protected:
  PartyChatCommands() : PartyFixture(CommandTexts()) {}
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_NE(game->m_pChatCommands, nullptr);
    game->m_pChatCommands->Build(0, GetChatCommandTable(), nullptr, nullptr, 0);
  }
  // The lines the command printed.
  std::vector<std::u16string> Run(const std::u16string& line) {
    // Counting the lines first gives each call only its own output. The hook must return 1 for a
    // refused command as well, so a refusal shows only in the printed text, and an empty result
    // means that nothing was said.
    const size_t before = Lines().size();
    std::u16string error;
    EXPECT_EQ(game->m_pPlayHooks->RunChatCommand(line, error), 1) << std::string(error.begin(), error.end());
    return LinesSince(before);
  }
  // The own party of two (own character and mate), led by the leader.
  void MakeOwnParty(uint64_t qwLeader, bool bQuest = false) {
    // The state goes straight into the manager without the server, so the party stands as soon as
    // this returns. A second call replaces the record, which is how a test adds a quest to a party
    // that had none.
    own->m_dwPartyId = kParty;
    PartyState state(kParty, 2, qwLeader, u"隊");
    state.Modes(0, 1, 0, 1).Member(kOwnId, u"旅人", kOwnFloor, 3).Member(kMateId, u"相棒", kOwnFloor, 5);
    if (bQuest) state.Quest(u"題", u"副", 100, 60, 1);
    const std::vector<uint8_t> m = state.Bytes();
    party->OnPartyData(m.data(), m.size());
  }
  using Lines_ = std::vector<std::u16string>;
};

TEST_F(PartyChatCommands, OutsideAPartyTheInviteGoesToTheTargetAndTheLeaderCommandsAreRefused) {
  EXPECT_EQ(Run(u"/partyinvite"), Lines_{u"r1016"}) << "no target";
  EXPECT_EQ(Run(u"/partydisband"), Lines_{u"r1009"});
  EXPECT_EQ(Run(u"/partykick 1"), Lines_{u"r1009"});
  EXPECT_EQ(Run(u"/giveuppen"), Lines_{u"r1009"});
  // The same command is refused with r1016 while no target is set; with the mate as target it
  // prints nothing and sends message 183 with the target's id at byte 28.
  own->m_qwTargetUid = kMateId;
  EXPECT_EQ(Run(u"/partyinvite"), Lines_{});
  const auto invites = Sent(183);
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(U64At(invites[0], 28), kMateId);
}

TEST_F(PartyChatCommands, TheLeaderDisbandsKicksAndSetsModes) {
  MakeOwnParty(kOwnId);
  // The number counts the other members from 1. In a party of two only 1 names somebody, the mate,
  // so 4 for the kick and 2 for the leader change are refused, each with its own text.
  EXPECT_EQ(Run(u"/partykick 4"), Lines_{u"r1019"});
  EXPECT_EQ(Run(u"/partyleaderchange 2"), Lines_{u"r1020"}) << "one other member only";
  EXPECT_EQ(Run(u"/partykick 1"), Lines_{});
  auto sets = Sent(188);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(U32At(sets[0], 28), 2u) << "kick";
  EXPECT_EQ(U64At(sets[0], 32), kMateId);
  // The kick still waits for its answer and the manager takes one request at a time, so it is
  // reset and the party laid out again before the next command.
  party->Reset();
  MakeOwnParty(kOwnId);
  EXPECT_EQ(Run(u"/partylootmode 0"), Lines_{});
  sets = Sent(188);
  // The server keeps what it got earlier, so the loot mode request is the second 188, after the
  // kick.
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(U32At(sets[1], 28), 4u) << "loot mode";
  EXPECT_EQ(U32At(sets[1], 40), 0u);
  party->Reset();
  MakeOwnParty(kOwnId);
  EXPECT_EQ(Run(u"/partydisband"), Lines_{});
  EXPECT_EQ(Sent(181).size(), 1u);
}

TEST_F(PartyChatCommands, AMemberMayLeaveButNotLead) {
  MakeOwnParty(kMateId);
  EXPECT_EQ(Run(u"/partyexpmode 1"), Lines_{u"r1017"});
  EXPECT_EQ(Run(u"/partykick 1"), Lines_{u"r1017"});
  EXPECT_EQ(Run(u"/partyinvite"), Lines_{u"r1008"});
  EXPECT_TRUE(Sent(188).empty());
  // Leaving goes out as the same message 181 that the leader's disbanding uses, so this command
  // has no leader check, unlike the others here.
  EXPECT_EQ(Run(u"/partydisband"), Lines_{});
  EXPECT_EQ(Sent(181).size(), 1u);
}

TEST_F(PartyChatCommands, TheQuestIsGivenUpOnlyWhenThePartyHasOne) {
  MakeOwnParty(kOwnId);
  EXPECT_EQ(Run(u"/giveuppen"), Lines_{u"r1056"});
  MakeOwnParty(kOwnId, true);
  EXPECT_EQ(Run(u"/giveuppen"), Lines_{});
  const auto giveUps = Sent(281);
  ASSERT_EQ(giveUps.size(), 1u);
  EXPECT_EQ(U32At(giveUps[0], 12), kParty);
}

TEST_F(PartyChatCommands, BattleCarryAndFollowRefuseByTheOwnState) {
  EXPECT_EQ(Run(u"/escape"), Lines_{u"r1033"});
  EXPECT_EQ(Run(u"/carry"), Lines_{u"r1016"});
  EXPECT_EQ(Run(u"/carryrelease"), Lines_{u"r1030"});
  own->m_qwTargetUid = kMateId;
  // Carrier and carried together say that the mate carries the own character, which is what
  // refuses the follow command.
  own->m_qwCarrier = kMateId;
  own->m_qwCarried = kOwnId;
  EXPECT_EQ(Run(u"/follow on"), Lines_{u"r1031"}) << "a carried character follows nobody";
  // The battle turns both answers round: /carry is now refused for the battle although a target is
  // set, and /escape, refused before with r1033, is sent.
  own->m_qwBattleId = 3;
  EXPECT_EQ(Run(u"/carry"), Lines_{u"r1007"});
  EXPECT_EQ(Run(u"/escape"), Lines_{});
  const auto commands = Sent(102);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(U32At(commands[0], 40), 10002u) << "the escape command";
}

}  // namespace
