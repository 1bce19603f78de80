// The party manager: its requests pinned byte by byte, the party state
// message and the answers it takes, the checks and the window's menu bits,
// and the invitations to the own character.
#include "PartyFixture.h"

#include "Social/PartyStateMessage.h"

#include <layer/clock.h>

namespace {

using namespace partytest;
using questiontest::kClock;

// The expected messages are put together byte by byte here and not with the manager's own message
// types, so a changed layout in the manager shows as a difference. State and answers are handed
// directly to its handlers, while requests are read back from the loopback server.
class PartyManagerTest : public PartyFixture {
 protected:
  void Receive(const std::vector<uint8_t>& m) { party->OnPartyData(m.data(), m.size()); }
  // The own party of two led by the own character, with modes 0/1/0.
  void MakeOwnParty(uint64_t qwLeader = kOwnId, uint8_t rename = 1) {
    // The number is set by hand so that every call starts from the same membership, whatever an
    // earlier step left in the actor; the loop over refused answers sets it to 0 for a create.
    own->m_dwPartyId = kParty;
    Receive(PartyState(kParty, 2, qwLeader, u"隊")
                .Modes(0, 1, 0, rename)
                .Member(kOwnId, u"旅人", kOwnFloor, 3)
                .Member(kMateId, u"相棒", kOwnFloor, 5)
                .Bytes());
  }
  // Type and size stand low byte first at bytes 1 and 3, so type 281 (0x119) gives 0x19, 0x01. All
  // other bytes are zero, and the result at bytes 10 and 11 therefore reads as success unless a
  // test sets it.
  static std::vector<uint8_t> Head(uint16_t type, uint16_t size) {
    std::vector<uint8_t> m(size, 0);
    m[1] = type & 0xFF;
    m[2] = type >> 8;
    m[3] = size & 0xFF;
    m[4] = size >> 8;
    return m;
  }
  // There is no range check: the four bytes from the given place must lie inside the size passed
  // to Head.
  static void Put32(std::vector<uint8_t>& m, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) m[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // The low half goes first, so the whole value is little endian: 0xC000000100000002 is laid out
  // as 02 00 00 00 01 00 00 C0.
  static void Put64(std::vector<uint8_t>& m, size_t at, uint64_t v) {
    Put32(m, at, static_cast<uint32_t>(v));
    Put32(m, at + 4, static_cast<uint32_t>(v >> 32));
  }
  // No end mark is written. The text ends only because Head filled the rest with zeros, so the
  // field must be longer than the text.
  static void PutText(std::vector<uint8_t>& m, size_t at, const std::u16string& t) {
    for (size_t i = 0; i < t.size(); ++i) {
      m[at + 2 * i] = static_cast<uint8_t>(t[i]);
      m[at + 2 * i + 1] = static_cast<uint8_t>(t[i] >> 8);
    }
  }
  // The messages of a type the server got, their numbers (the link's) cleared.
  std::vector<std::vector<uint8_t>> Got(uint16_t type) {
    // Head leaves bytes 5 to 8 at zero, so a whole message can be compared with it only after
    // these are cleared. Messages under 9 bytes stay as they are, because byte 8 would lie outside
    // them.
    auto sent = Sent(type);
    for (auto& m : sent)
      if (m.size() >= 9) m[5] = m[6] = m[7] = m[8] = 0;
    return sent;
  }
  // The expectation does not stop the test, so with no message an empty vector comes back and the
  // caller's comparison fails, where sent[0] would read past the end.
  std::vector<uint8_t> One(uint16_t type) {
    const auto sent = Got(type);
    EXPECT_EQ(sent.size(), 1u) << type;
    return sent.empty() ? std::vector<uint8_t>() : sent[0];
  }
};

TEST_F(PartyManagerTest, CreateInviteAndDisbandGoOutAsTheirTablesLayThemOut) {
  // The name has 16 letters but only the first 12 go out: they fill bytes 24 to 47, and bytes 48
  // and 49 stay zero as the end mark.
  ASSERT_TRUE(party->SendCreate(u"ABCDEFGHIJKLMNOP"));
  EXPECT_FALSE(party->SendCreate(u"again")) << "one request at a time";
  EXPECT_EQ(party->GetRequestKind(), CPartyManagerCl::kReqCreate);
  auto want = Head(179, 52);
  Put32(want, 12, kOwnFloor);
  Put64(want, 16, kOwnId);
  PutText(want, 24, u"ABCDEFGHIJKL");
  auto got = One(179);
  ASSERT_EQ(got.size(), 52u);
  got[50] = got[51] = 0;  // padding, not set
  got[0] = 0;
  EXPECT_EQ(got, want);

  // The create still waits for its answer and would block the invite, so the reset has to come
  // first.
  party->Reset();
  // No record of party 9 exists; the invite takes the number from the own actor and goes out all
  // the same.
  own->m_dwPartyId = 9;
  ASSERT_TRUE(party->SendInvite(kMateId));
  want = Head(183, 36);
  Put32(want, 12, kOwnFloor);
  Put64(want, 16, kOwnId);
  Put32(want, 24, 9);
  Put64(want, 28, kMateId);
  EXPECT_EQ(One(183), want);
}

TEST_F(PartyManagerTest, TheLeadersRequestsCarryThePartyNumberAndTheirFields) {
  MakeOwnParty();
  // A kick needs no value, so bytes 40 to 43 stay zero; the kind at byte 28 tells the manager's
  // set requests apart.
  ASSERT_TRUE(party->SendSet(CPartyManagerCl::kSetKick, kMateId, 0));
  auto want = Head(188, 44);
  Put32(want, 12, kOwnFloor);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kParty);
  Put32(want, 28, 2);
  Put64(want, 32, kMateId);
  EXPECT_EQ(One(188), want);
  party->Reset();
  MakeOwnParty();

  ASSERT_TRUE(party->SendRename(u"新しい隊"));
  want = Head(190, 56);
  Put32(want, 12, kOwnFloor);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kParty);
  PutText(want, 28, u"新しい隊");
  EXPECT_EQ(One(190), want);
  party->Reset();
  MakeOwnParty();

  // Each entry takes 16 bytes after a head of 32, with the id at +0 and the rank at +8. Two
  // entries make 32 + 2 * 16 = 64 bytes, the second one starting at 48.
  ASSERT_TRUE(party->SendRanks({{kOwnId, 2}, {kMateId, 13}}));
  auto got = One(194);
  ASSERT_EQ(got.size(), 64u);
  EXPECT_EQ(U32At(got, 24), kParty);
  EXPECT_EQ(U32At(got, 28), 2u);
  EXPECT_EQ(U64At(got, 32), kOwnId);
  EXPECT_EQ(U32At(got, 40), 2u);
  EXPECT_EQ(U64At(got, 48), kMateId);
  EXPECT_EQ(U32At(got, 56), 13u);
}

TEST_F(PartyManagerTest, OnlyTheLeaderSetsRenamesAndSendsRanks) {
  // The mate leads here. The refusal comes before a request is begun, so the manager stays idle
  // and nothing reaches the server.
  MakeOwnParty(kMateId);
  EXPECT_FALSE(party->SendSet(CPartyManagerCl::kSetLootMode, 0, 1));
  EXPECT_FALSE(party->SendRename(u"x"));
  EXPECT_FALSE(party->SendRanks({{kOwnId, 1}}));
  EXPECT_TRUE(party->IsRequestIdle());
  EXPECT_TRUE(Sent(188).empty());
}

TEST_F(PartyManagerTest, PlainRequestsNeedNoAnswer) {
  own->m_dwPartyId = 0;
  EXPECT_FALSE(party->RequestPartyData(0));
  EXPECT_FALSE(party->SendQuestGiveUp()) << "in no party";
  // This and the quest request below are sent one after the other without a reset, because neither
  // takes the single place for a waiting request.
  ASSERT_TRUE(party->RequestPartyData(31));
  own->m_dwPartyId = 5;
  ASSERT_TRUE(party->SendQuestGiveUp());
  auto want = Head(197, 28);
  Put32(want, 12, kOwnFloor);
  Put64(want, 16, kOwnId);
  Put32(want, 24, 31);
  EXPECT_EQ(One(197), want);
  // Here the party number is at byte 12 and the floor at 24, the reverse of the other requests in
  // this test file that carry both.
  want = Head(281, 28);
  Put32(want, 12, 5);
  Put64(want, 16, kOwnId);
  Put32(want, 24, kOwnFloor);
  EXPECT_EQ(One(281), want);
  EXPECT_TRUE(party->IsRequestIdle());
}

TEST_F(PartyManagerTest, APartyStateBuildsTheRecordAndItsMembersOnce) {
  // The third actor has to exist before the state comes, as the party number is written into
  // actors the manager can find.
  CActorCl* third = AddActor(kThirdId, u"三人目", false);
  own->m_dwPartyId = 0;
  // Four member records are sent but one id comes twice. The first record of an id wins, so the
  // places are own, mate, third and the repeated name is lost.
  Receive(PartyState(kParty, 3, kMateId, u"隊")
              .Modes(1, 0, -1, 1, 0)
              .Member(kOwnId, u"旅人", kOwnFloor, 3)
              .Member(kMateId, u"相棒", 0x55, 5)
              .Member(kOwnId, u"二度目", 0x66, 9)
              .Member(kThirdId, u"三人目", kOwnFloor, 13)
              .Bytes());
  const CPartyDataCl* p = party->FindParty(kParty);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->MemberCount(), 3);
  EXPECT_EQ(p->m_Members[0].m_Name, u"旅人") << "a second record of one id adds nothing";
  EXPECT_EQ(p->m_Members[1].m_dwAreaWord, 0x55u);
  EXPECT_EQ(p->m_Members[2].m_nRank, 13);
  EXPECT_EQ(p->m_qwLeader, kMateId);
  EXPECT_EQ(p->m_Name, u"隊");
  EXPECT_EQ(p->m_nExpMode, 1);
  EXPECT_EQ(p->m_nLootMode, 0);
  EXPECT_EQ(p->m_nFollowMode, -1);
  EXPECT_EQ(p->m_byRename, 1);
  EXPECT_EQ(p->m_dwWord1, 0xA1A2A3A4u);
  EXPECT_EQ(p->m_dwWord2, 0xB1B2B3B4u);
  // The mate stands in area 0x55, so only the own and the third character count.
  EXPECT_EQ(p->CountMembersInArea(kOwnFloor), 2);
  // Every known member's actor joins the party, the own one too.
  EXPECT_EQ(own->m_dwPartyId, kParty);
  EXPECT_EQ(mate->m_dwPartyId, kParty);
  EXPECT_EQ(third->m_dwPartyId, kParty);
  EXPECT_EQ(party->GetLotList().MemberIds(), (std::vector<uint64_t>{kOwnId, kMateId, kThirdId}));
  EXPECT_TRUE(party->IsPartyMate(*own, *mate));

  EXPECT_EQ(party->GetMemberIndex(kOwnId), 0);
  EXPECT_EQ(party->GetMemberIndex(kMateId), 1);
  EXPECT_EQ(party->GetMemberIndex(kThirdId), 2);
  EXPECT_EQ(party->GetMemberIndex(0x99), -1);
  // Place 0 gives back the character asked about, and the others follow from 1. A place past the
  // last member or an unknown party gives 0, which callers must not take for a member.
  EXPECT_EQ(party->GetOtherMemberId(kParty, kOwnId, 0), kOwnId);
  EXPECT_EQ(party->GetOtherMemberId(kParty, kOwnId, 2), kThirdId);
  EXPECT_EQ(party->GetOtherMemberId(kParty, kOwnId, 3), 0u);
  EXPECT_EQ(party->GetOtherMemberId(0, kOwnId, 1), 0u);
  EXPECT_EQ(party->FindPartyOfMember(kThirdId), p);
  EXPECT_EQ(party->FindPartyOfMember(0), nullptr);
}

TEST_F(PartyManagerTest, MembersAreNamedByTheirPlaceAfterTheOwnCharacter) {
  own->m_dwPartyId = kParty;
  Receive(PartyState(kParty, 3, kOwnId)
              .Member(kMateId, u"相棒", 0, 0)
              .Member(kOwnId, u"旅人", 0, 0)
              .Member(kThirdId, u"三人目", 0, 0)
              .Bytes());
  // The own character stands second in the record and is skipped, so 1 is the mate at index 0 and
  // 2 the third character at index 2. Place 0 and a place past the end give an empty name.
  EXPECT_EQ(party->GetPartyMemberName(1), u"相棒");
  EXPECT_EQ(party->GetPartyMemberName(2), u"三人目");
  EXPECT_EQ(party->GetPartyMemberName(3), u"");
  EXPECT_EQ(party->GetPartyMemberName(0), u"");
}

TEST_F(PartyManagerTest, AFollowingPartyMovesAtOneSpeedWhileTwoStandInOneArea) {
  own->m_dwPartyId = kParty;
  // Each call replaces the whole record, so a case differs from the one before only in the follow
  // mode and the mate's area.
  const auto state = [&](int8_t follow, uint32_t mateArea) {
    Receive(PartyState(kParty, 2, kOwnId)
                .Modes(0, 0, follow, 0)
                .Member(kOwnId, u"旅人", kOwnFloor, 0)
                .Member(kMateId, u"相棒", mateArea, 0)
                .Bytes());
  };
  state(1, kOwnFloor);
  EXPECT_TRUE(party->IsFollowingParty(*own));
  // While the party follows, the wanted mode 3 is held down to 1 and the base speed for 3 is 1.0.
  // Once it no longer does, as at the end of this test, mode 3 is kept and gives 1.5.
  own->SetMoveSpeedMode(3);
  EXPECT_EQ(own->m_nSpeedMode, 1);
  EXPECT_FLOAT_EQ(own->GetMoveSpeedBase(3), 1.0f);
  own->m_nFollowState = 1;
  EXPECT_FALSE(party->IsFollowingParty(*own)) << "following somebody itself";
  own->m_nFollowState = 0;
  state(1, kOwnFloor + 1);
  EXPECT_FALSE(party->IsFollowingParty(*own)) << "alone in its area";
  state(0, kOwnFloor);
  EXPECT_FALSE(party->IsFollowingParty(*own));
  own->SetMoveSpeedMode(3);
  EXPECT_EQ(own->m_nSpeedMode, 3);
  EXPECT_FLOAT_EQ(own->GetMoveSpeedBase(3), 1.5f);
}

TEST_F(PartyManagerTest, AnEmptyStateRemovesTheRecordButLeavesActorsInTheirParty) {
  MakeOwnParty();
  ASSERT_NE(party->FindParty(kParty), nullptr);
  // A member count of 0 drops the record but does not touch the actors. Their number can therefore
  // name a party that FindParty no longer knows, and code that looks it up must expect null.
  Receive(PartyState(kParty, 0, 0).Bytes());
  EXPECT_EQ(party->FindParty(kParty), nullptr);
  EXPECT_EQ(own->m_dwPartyId, kParty);
  EXPECT_EQ(mate->m_dwPartyId, kParty);
}

TEST_F(PartyManagerTest, EventsOfTheOwnPartyPrintAndMoveActorsOutOfIt) {
  MakeOwnParty();
  const size_t mark = Lines().size();
  // Events are applied after the member records: the mate is listed as a member and still ends up
  // outside the party. The unknown event 9 is skipped without stopping the one behind it.
  Receive(PartyState(kParty, 2, kOwnId, u"隊")
              .Member(kOwnId, u"旅人", kOwnFloor, 3)
              .Member(kMateId, u"相棒", kOwnFloor, 5)
              .Event(1, kThirdId, u"新人")
              .Event(2, kMateId, u"相棒")
              .Event(9, kMateId, u"無視")
              .Event(3, kMateId, u"三")
              .Bytes());
  EXPECT_EQ(LinesSince(mark), (std::vector<std::u16string>{u"m1419 新人", u"m1420 相棒", u"m1421 三"}));
  EXPECT_EQ(mate->m_dwPartyId, 0u) << "left";
  // The lottery list follows the events too: the newcomer of event 1 is in it although no member
  // record names it, and the mate is out.
  EXPECT_EQ(party->GetLotList().MemberIds(), (std::vector<uint64_t>{kOwnId, kThirdId}));

  // Events of a party that is not the own one print nothing.
  const size_t mark2 = Lines().size();
  Receive(PartyState(kParty + 1, 1, kThirdId).Member(kThirdId, u"x", 0, 0).Event(4, kThirdId, u"x").Bytes());
  EXPECT_EQ(LinesSince(mark2), std::vector<std::u16string>{});
}

TEST_F(PartyManagerTest, TheQuestKeepsItsTimeLeftAcrossARebuildAndNeedsBothTexts) {
  own->m_dwPartyId = kParty;
  Receive(PartyState(kParty, 1, kOwnId)
              .Member(kOwnId, u"旅人", kOwnFloor, 0)
              .Quest(u"題", u"副", 100, 60, 1)
              .Companion(0xABC)
              .Companion(0xDEF)
              .Bytes());
  // The pointer is good only until the next state, which rebuilds the record, so it is looked up
  // again after each one.
  CPartyDataCl* p = party->FindParty(kParty);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pQuest, nullptr);
  // The length comes in seconds and is kept in milliseconds, 60 to 60000. With the clock moved on
  // by 20000 the time left is 40000.
  EXPECT_EQ(p->m_pQuest->m_dwDurationMs, 60000u);
  EXPECT_EQ(p->m_pQuest->GetCompanionId(1), 0xDEFu);
  EXPECT_EQ(p->m_pQuest->GetCompanionId(2), 0u);
  layer::SetTestClock(kClock + 20000);
  EXPECT_EQ(p->m_pQuest->GetRemainingTime(), 40000);
  // Stopped now: the rebuilt quest keeps the 40 s left.
  Receive(PartyState(kParty, 1, kOwnId).Member(kOwnId, u"旅人", kOwnFloor, 0).Quest(u"題", u"副", 100, 60, 0).Bytes());
  p = party->FindParty(kParty);
  ASSERT_NE(p->m_pQuest, nullptr);
  EXPECT_EQ(p->m_pQuest->GetRemainingTime(), 40000);

  Receive(PartyState(kParty, 1, kOwnId).Member(kOwnId, u"旅人", kOwnFloor, 0).Quest(u"題", u"", 100, 60, 1).Bytes());
  EXPECT_EQ(party->FindParty(kParty)->m_pQuest, nullptr) << "no second text, no quest";
}

TEST_F(PartyManagerTest, ADamagedStateChangesNothing) {
  MakeOwnParty();
  // Each message would leave the party with fewer than two members if it were taken even in part,
  // so finding both members afterwards shows that nothing was applied. In the second one the
  // record's length claims 0x40, 64 bytes, which the message does not hold.
  const std::vector<std::vector<uint8_t>> bad = {
      // A member record shorter than its fields.
      PartyState(kParty, 1, 0).Raw({101, 0, 2, 0, 1, 2, 3, 4}).Bytes(),
      // A record whose length passes the message's end.
      PartyState(kParty, 1, 0).Raw({101, 0, 0x40, 0, 0, 0, 0, 0}).Bytes(true),
      // No end record.
      PartyState(kParty, 1, 0).Member(kMateId, u"x", 0, 0).Bytes(true),
      // Shorter than its head.
      PartyState(kParty, 0, 0).Bytes(true),
  };
  for (auto m : bad) {
    // Only the bare head is 72 bytes long; cutting it to 60 makes the case that is shorter than
    // its head. The loop works on copies so that it can be cut.
    if (m.size() == 72) m.resize(60);
    Receive(m);
    ASSERT_NE(party->FindParty(kParty), nullptr);
    EXPECT_EQ(party->FindParty(kParty)->MemberCount(), 2);
  }
}

TEST_F(PartyManagerTest, TheChecksRefuseInTheirOrder) {
  own->m_qwBattleId = 3;
  // The own character is both in battle and without a party, so the answers show which condition
  // each check asks about: create and invite name the battle, disband the lack of a party.
  EXPECT_EQ(party->CheckCreate(), CPartyManagerCl::kInBattle);
  EXPECT_EQ(party->CheckDisband(), CPartyManagerCl::kNoParty);
  EXPECT_EQ(party->CheckInvite(), CPartyManagerCl::kInBattle);
  own->m_qwBattleId = 0;
  EXPECT_EQ(party->CheckInvite(), 0) << "a character in no party may invite";
  // Led by the mate and with renaming off, two refusals would fit the rename. The party's own
  // setting is tested before the leader, so kNoRename comes back. Reading ranks and leaving are
  // open to every member.
  MakeOwnParty(kMateId, 0);
  EXPECT_EQ(party->CheckCreate(), CPartyManagerCl::kInParty);
  EXPECT_EQ(party->CheckInvite(), CPartyManagerCl::kNotLeader);
  EXPECT_EQ(party->CheckLeaderOp(), CPartyManagerCl::kNotLeader);
  EXPECT_EQ(party->CheckRename(), CPartyManagerCl::kNoRename);
  EXPECT_EQ(party->CheckRankData(), 0);
  EXPECT_EQ(party->CheckRankSet(), CPartyManagerCl::kNotLeader);
  EXPECT_EQ(party->CheckDisband(), 0);
  // A request that waits for its answer turns checks that passed a moment ago into kBusy.
  ASSERT_TRUE(party->SendDisband());
  EXPECT_EQ(party->CheckDisband(), CPartyManagerCl::kBusy);
  EXPECT_EQ(party->CheckRankData(), CPartyManagerCl::kBusy);
}

TEST_F(PartyManagerTest, TheMenuBitsFollowPartyLeaderAndTarget) {
  // The leader's bits are 0x80, 0x40 and 0x10. A plain member gets 0x250, which is 0x200, 0x40 and
  // 0x10, so 0x80 is the one of these three that only the leader has.
  const uint32_t kLeader = 0xD0;
  own->m_qwTargetUid = kMateId;
  EXPECT_EQ(party->GetMenuState(), 0x02u) << "no party, invitable target";
  own->m_qwTargetUid = kOwnId;
  EXPECT_EQ(party->GetMenuState(), 0x04u);
  mate->SetStatusFlags(0x100);
  own->m_qwTargetUid = kMateId;
  EXPECT_EQ(party->GetMenuState(), 0x04u) << "the target's status refuses";
  mate->SetStatusFlags(0);
  own->m_qwBattleId = 1;
  // The battle adds 0x8000 and leaves the invite bit for the target standing.
  EXPECT_EQ(party->GetMenuState(), 0x8002u);
  own->m_qwBattleId = 0;

  MakeOwnParty(kMateId);
  EXPECT_EQ(party->GetMenuState(), 0x250u);
  MakeOwnParty(kOwnId, 1);
  EXPECT_EQ(party->GetMenuState(), kLeader | 0x02u | 0x200u | 0x100u);
  own->m_dwPartyId = kParty;
  Receive(PartyState(kParty, 4, kOwnId)
              .Member(kOwnId, u"a", 0, 0)
              .Member(kMateId, u"b", 0, 0)
              .Member(kThirdId, u"c", 0, 0)
              .Member(0xC000000100000004ull, u"d", 0, 0)
              .Bytes());
  EXPECT_EQ(party->GetMenuState(), kLeader | 0x200u) << "four members: no invite bits";
  // With a party number but no record, only 0x10 is left: that bit comes from the actor's number,
  // while the others need the record.
  own->m_dwPartyId = kParty + 5;
  EXPECT_EQ(party->GetMenuState(), 0x10u) << "no record of the own party";
}

TEST_F(PartyManagerTest, ACreateAnswerIsTakenOnlyForTheWaitingCreate) {
  // One buffer serves the whole test: the party number is at byte 24, the own id at 28, the first
  // word at 36, the rank at 40 and the name at 44. The result stays zero, which accepts the
  // create.
  auto res = Head(180, 72);
  res[0] = 0;
  Put32(res, 24, 41);
  Put64(res, 28, kOwnId);
  Put32(res, 36, 0x1234);
  Put32(res, 40, 6);
  PutText(res, 44, u"新隊");
  party->OnCreateRes(res.data(), res.size());
  EXPECT_EQ(party->FindParty(41), nullptr) << "no request waits";

  ASSERT_TRUE(party->SendCreate(u"新隊"));
  // An answer is matched by its kind before anything else happens, so the disband answer neither
  // ends the waiting create nor prints.
  party->OnDisbandRes(res.data(), 28);
  EXPECT_EQ(party->GetRequestKind(), CPartyManagerCl::kReqCreate) << "another kind's answer is ignored";
  const size_t mark = Lines().size();
  party->OnCreateRes(res.data(), res.size());
  EXPECT_TRUE(party->IsRequestIdle());
  const CPartyDataCl* p = party->FindParty(41);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(own->m_dwPartyId, 41u);
  // The answer holds no member records; the single member is built from the own actor's name and
  // the rank in the message.
  ASSERT_EQ(p->MemberCount(), 1);
  EXPECT_EQ(p->m_Members[0].m_qwId, kOwnId);
  EXPECT_EQ(p->m_Members[0].m_Name, u"旅人");
  EXPECT_EQ(p->m_Members[0].m_nRank, 6);
  EXPECT_EQ(p->m_qwLeader, kOwnId);
  EXPECT_EQ(p->m_dwWord1, 0x1234u);
  EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{u"m1407 新隊"});
}

TEST_F(PartyManagerTest, RefusedAnswersPrintByTheirResult) {
  // The kind is used only by the set answers (189), where it chooses the text: with result 1, kind
  // 4 gives m1433 and kind 2 gives m1431 with the target's name.
  const struct {
    uint16_t type;
    size_t size;
    int16_t result;
    uint32_t kind;
    std::u16string line;
  } cases[] = {
      {180, 72, -86, 0, u"m1438"}, {180, 72, -84, 0, u"m1435"}, {180, 72, -1, 0, u"m1408"},
      {184, 100, -75, 0, u"m1412 相手"}, {184, 100, -73, 0, u"m1414 相手"}, {184, 100, 7, 0, u"m1415"},
      {189, 44, 1, 4, u"m1433"}, {189, 44, 1, 2, u"m1431 相棒"}, {191, 56, -88, 0, u"m1070"},
      {191, 56, -86, 0, u"m1435"}, {195, 28, 1, 0, u"m1445"},
  };
  for (const auto& c : cases) {
    // The trace joins type and result in one number: type 180 with result -86 shows as 180 * 1000
    // - 86 = 179914.
    SCOPED_TRACE(c.type * 1000 + c.result);
    party->Reset();
    MakeOwnParty();
    switch (c.type) {
      case 180:
        // A character in a party may not create one, so the membership set just above is taken
        // back first.
        own->m_dwPartyId = 0;
        ASSERT_TRUE(party->SendCreate(u"x"));
        break;
      case 184:
        ASSERT_TRUE(party->SendInvite(kThirdId));
        break;
      case 189:
        ASSERT_TRUE(party->SendSet(c.kind, kMateId, 0));
        break;
      case 191:
        ASSERT_TRUE(party->SendRename(u"x"));
        break;
      default:
        ASSERT_TRUE(party->SendRanks({{kOwnId, 1}}));
        break;
    }
    auto res = Head(c.type, static_cast<uint16_t>(c.size));
    // The result is signed and goes out low byte first: -86 is 0xFFAA, so byte 10 gets 0xAA and
    // byte 11 gets 0xFF.
    res[10] = static_cast<uint8_t>(c.result);
    res[11] = static_cast<uint8_t>(static_cast<uint16_t>(c.result) >> 8);
    if (c.type == 184) PutText(res, 36, u"相手");
    if (c.type == 189) {
      // The answer repeats party, kind and target of the request, and the name in the kick's
      // refusal is that of the target.
      Put32(res, 24, kParty);
      Put32(res, 28, c.kind);
      Put64(res, 32, kMateId);
    }
    const size_t mark = Lines().size();
    party->OnOwnerMessage(c.type == 180   ? ENetOwnerMsg::PartyCreateRes
                          : c.type == 184 ? ENetOwnerMsg::PartyInviteRes
                          : c.type == 189 ? ENetOwnerMsg::PartySetRes
                          : c.type == 191 ? ENetOwnerMsg::PartyNameRes
                                          : ENetOwnerMsg::PartyRankRes,
                          res.data(), res.size());
    EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{c.line});
    EXPECT_TRUE(party->IsRequestIdle());
  }
}

TEST_F(PartyManagerTest, AShortAnswerReleasesTheRequestAndReadsNothing) {
  ASSERT_TRUE(party->SendInvite(kMateId));
  // The result in this answer is zero, which would mean accepted, but 40 of the 100 bytes are too
  // few. The request must still end, or no further one could be sent, and no invitation may be
  // left open.
  auto res = Head(184, 40);
  party->OnInviteRes(res.data(), res.size());
  EXPECT_TRUE(party->IsRequestIdle());
  EXPECT_FALSE(party->IsInviteOutstanding());
}

TEST_F(PartyManagerTest, AnAcceptedInviteWaitsForTheAnswerOfTheInvited) {
  ASSERT_TRUE(party->SendInvite(kMateId));
  auto res = Head(184, 100);
  PutText(res, 36, u"相棒");
  party->OnInviteRes(res.data(), res.size());
  EXPECT_TRUE(party->IsInviteOutstanding());
  // The answer kNoParty, not kBusy, shows that the request itself is finished; only the invited
  // player's reply is still open, and the menu shows that as 0x08.
  EXPECT_EQ(party->CheckRankData(), CPartyManagerCl::kNoParty);
  EXPECT_EQ(party->GetMenuState(), 0x08u);
  // Message 185 brings the invited player's own reply, here 2 for a refusal, with the player's id
  // at byte 28. It closes the open invitation and prints the text with the name.
  auto refused = Head(185, 36);
  refused[10] = 2;
  Put64(refused, 28, kMateId);
  const size_t mark = Lines().size();
  party->OnInviteResult(refused.data(), refused.size());
  EXPECT_FALSE(party->IsInviteOutstanding());
  EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{u"m1417 相棒"});
}

// Ask and Answer use the same four words, 0x100 to 0x103 from byte 12, because the reply has to
// return them unchanged together with the invitation word at byte 28.
class PartyInviteTest : public PartyManagerTest {
 protected:
  static std::vector<uint8_t> Ask(uint32_t word, const std::u16string& inviter, const std::u16string& partyName) {
    auto m = Head(186, 124);
    m[0] = 0;
    for (uint32_t i = 0; i < 4; ++i) Put32(m, 12 + 4 * i, 0x100 + i);
    Put32(m, 28, word);
    PutText(m, 32, inviter);
    PutText(m, 96, partyName);
    return m;
  }
  void Arrive(const std::vector<uint8_t>& m) { party->OnInviteAsk(m.data(), m.size()); }
  // Byte 10 holds the reply: 1 accepts, 2 declines and 0 says that the time ran out. Only the low
  // byte is written, so the value must stay below 256.
  static std::vector<uint8_t> Answer(uint16_t answer, uint32_t word) {
    auto m = Head(187, 32);
    m[10] = static_cast<uint8_t>(answer);
    for (uint32_t i = 0; i < 4; ++i) Put32(m, 12 + 4 * i, 0x100 + i);
    Put32(m, 28, word);
    return m;
  }
};

TEST_F(PartyInviteTest, AnInvitationWaitsForTheAnswerAndASecondOneIsDeclinedAtOnce) {
  const size_t mark = Lines().size();
  Arrive(Ask(55, u"誘う人", u"隊"));
  EXPECT_TRUE(party->IsInvitePending());
  EXPECT_EQ(party->CheckCreate(), CPartyManagerCl::kInvitePending);
  EXPECT_EQ(party->GetMenuState(), 0x20u);
  // The second invitation is declined with its own word 66 and does not displace the first, so the
  // later acceptance still carries 55.
  Arrive(Ask(66, u"別の人", u""));
  EXPECT_EQ(LinesSince(mark), (std::vector<std::u16string>{u"m1416 誘う人 隊", u"m1437"}));
  EXPECT_EQ(Got(187), std::vector<std::vector<uint8_t>>{Answer(2, 66)});
  ASSERT_TRUE(party->AnswerInvite(true));
  EXPECT_FALSE(party->IsInvitePending());
  EXPECT_FALSE(party->AnswerInvite(true)) << "nothing pending";
  const auto sent = Got(187);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], Answer(1, 55));
}

TEST_F(PartyInviteTest, AnInvitationLeftFifteenSecondsIsAnsweredZero) {
  Arrive(Ask(55, u"誘う人", u""));
  // The limit itself still counts as in time: at 15000 ms the invitation stays, and at 15001 the
  // next Update answers it. Without a call of Update nothing would run out.
  layer::SetTestClock(kClock + 15000);
  party->Update();
  EXPECT_TRUE(party->IsInvitePending());
  layer::SetTestClock(kClock + 15001);
  party->Update();
  EXPECT_FALSE(party->IsInvitePending());
  EXPECT_EQ(Got(187), std::vector<std::vector<uint8_t>>{Answer(0, 55)});
}

TEST_F(PartyInviteTest, TheEndOfPlayDeclinesAPendingInvitation) {
  // With nothing pending this sends no message, so the end of play may call it in either case.
  party->DeclineInvite();
  EXPECT_TRUE(Got(187).empty());
  Arrive(Ask(55, u"誘う人", u""));
  party->DeclineInvite();
  EXPECT_EQ(Got(187), std::vector<std::vector<uint8_t>>{Answer(2, 55)});
}

TEST(PartyIdTest, APlayerCharacterIdHasTheTopBits1100) {
  // The form with two words takes the low one first, so 0xC0000000 counts only as the second
  // argument. Only the top four bits decide: 0xC is 1100 and passes, while 0xD (1101) and 0x8
  // (1000) do not.
  EXPECT_TRUE(IsPlayerCharaId(0u, 0xC0000000u));
  EXPECT_TRUE(IsPlayerCharaId(0xC123456700000001ull));
  EXPECT_FALSE(IsPlayerCharaId(0u, 0xD0000000u));
  EXPECT_FALSE(IsPlayerCharaId(0x8000000000000000ull));
  EXPECT_FALSE(IsPlayerCharaId(0xC0000000u, 0u));
}

}  // namespace
