// Circle data from the server's records: the head, the members (the first
// of one id kept), the end record, and the runs that are refused.
#include "GuildFixture.h"

#include "Social/CGuildDataCl.h"

#include <Sys_CNInfinityLoopException.h>

namespace {

using namespace guildtest;

// Checks how circle data is read from a run of records, first by handing runs straight to Decode,
// then by delivering them to the circle manager inside message 383. DecodeRun starts at the run's
// first byte, and its result tells whether the run was accepted, not whether it held a circle: a
// lone end marker is accepted and leaves the id 0. In the manager tests each answer works on what
// the earlier ones stored, and the last test reads the circle through the card worn in slot 16.
bool DecodeRun(CGuildDataCl& data, const RecordRun& run) {
  return data.Decode(run.Bytes().data(), run.Bytes().size(), 0);
}

TEST(GuildData, HeadMembersAndEndAreRead) {
  RecordRun run;
  run.Head(kCircle, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0, 30)
      .Member(5, 0x102, u"first", 9)
      .Member(5, 0x001, u"second", 10)
      .Member(6, 0x003, u"gone", 11)
      .End()
      .Member(7, 0, u"after the end")
      .Stop();
  CGuildDataCl data;
  ASSERT_TRUE(DecodeRun(data, run));
  EXPECT_EQ(data.m_dwId, kCircle);
  EXPECT_EQ(data.m_Name, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << "all 32 units used, no terminator";
  EXPECT_EQ(data.m_dwLimit, 30u);
  ASSERT_EQ(data.m_Members.size(), 2u);
  const CGuildMemberCl* pFirst = data.FindMember(5);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_Name, u"first");
  EXPECT_EQ(pFirst->m_dwNumber, 9u);
  EXPECT_EQ(pFirst->Rank(), 2u) << "flags 0x102: bits 0-1";
  EXPECT_EQ(pFirst->m_dwState, 2u);
  EXPECT_EQ(pFirst->m_nLevel, 12);
  EXPECT_EQ(pFirst->m_nJob, 3);
  EXPECT_EQ(data.FindMember(7), nullptr) << "nothing after the end record";
  // Two members are held, but the one of id 6 has rank 3, so only the first is counted.
  EXPECT_EQ(data.CountMembers(), 1) << "rank 3 does not count";
  EXPECT_NE(data.m_dwDecodedAt, 0u);
}

TEST(GuildData, RunsThatAreRefusedOrEmpty) {
  const struct {
    // The short records miss exactly their last field: 19 units are 76 bytes, where the head's
    // limit begins, and 23 units are 92, where the member's job begins.
    const char* what;
    RecordRun run;
    bool ok;
    uint32_t id;
  } cases[] = {
      {"starts with a member", RecordRun().Member(5, 0).End().Stop(), false, 0},
      {"starts with the run's end", RecordRun().Stop(), true, 0},
      {"head too short for its limit", RecordRun().Rec(197, 19).U32(4, kCircle).End().Stop(), false, kCircle},
      {"member too short for its job", RecordRun().Head(kCircle, u"c").Rec(199, 23).End().Stop(), false, kCircle},
      {"unknown records skipped", RecordRun().Head(kCircle, u"c").Rec(300, 2).End().Stop(), true, kCircle},
      {"no end record before the run's end", RecordRun().Head(kCircle, u"c").Member(5, 0).Stop(), true, kCircle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGuildDataCl data;
    EXPECT_EQ(DecodeRun(data, c.run), c.ok);
    // What a refused run leaves in the object is not checked, only that it was refused.
    if (c.ok) {
      EXPECT_EQ(data.m_dwId, c.id);
    }
  }
  // A record whose length passes the message's end.
  RecordRun cut;
  cut.Head(kCircle, u"c").Member(5, 0);
  std::vector<uint8_t> bytes = cut.Bytes();
  // Head and member take 80 and 96 bytes. With 172 of the 176 left, the member's stated length
  // reaches past the end.
  bytes.resize(bytes.size() - 4);
  CGuildDataCl data;
  EXPECT_FALSE(data.Decode(bytes.data(), bytes.size(), 0));
  EXPECT_TRUE(data.Decode(bytes.data(), bytes.size(), bytes.size())) << "no run at all";
}

TEST(GuildData, ARecordOfLengthZeroEndsWithTheLoopGuard) {
  RecordRun run;
  // A length of 0 never moves the reader on, so the same record would be read forever without the
  // guard.
  run.Head(kCircle, u"c").Rec(300, 0);
  CGuildDataCl data;
  EXPECT_THROW(DecodeRun(data, run), CNInfinityLoopException);
}

class GuildInfoTest : public GuildFixture {};

TEST_F(GuildInfoTest, DataIsStoredReplacedAndRemovedByTheAnswers) {
  HoldCircle(2, 0);
  EXPECT_EQ(guilds->FindGuild(kCircle)->m_Name, u"白猫団");
  // A damaged answer keeps the older data.
  Deliver(InfoRes(0, 1, kCircle, RecordRun().Member(9, 0).End().Stop()));
  ASSERT_NE(guilds->FindGuild(kCircle), nullptr);
  EXPECT_NE(guilds->FindGuild(kCircle)->FindMember(kMateId), nullptr);
  // A later answer replaces it whole.
  Deliver(InfoRes(0, 1, kCircle, RecordRun().Head(kCircle, u"黒猫団").Member(kOwnId, 2).End().Stop()));
  EXPECT_EQ(guilds->FindGuild(kCircle)->m_Name, u"黒猫団");
  EXPECT_EQ(guilds->FindGuild(kCircle)->FindMember(kMateId), nullptr);
  // Without the data flag the data goes.
  Deliver(InfoRes(0, 0, kCircle, RecordRun()));
  EXPECT_EQ(guilds->FindGuild(kCircle), nullptr);
  // Losing the data is not a dissolution; only result 8 marks the circle so.
  EXPECT_FALSE(guilds->IsDisbanded(kCircle));
}

TEST_F(GuildInfoTest, ResultEightMarksTheCircleDissolvedForGood) {
  HoldCircle(2, 0);
  Deliver(InfoRes(8, 0, kCircle, RecordRun()));
  EXPECT_EQ(guilds->FindGuild(kCircle), nullptr);
  EXPECT_TRUE(guilds->IsDisbanded(kCircle));
  EXPECT_FALSE(guilds->IsDisbanded(0));
  // A dissolved circle is not asked about again.
  EXPECT_FALSE(guilds->RequestDisband());
  EXPECT_TRUE(Sent(384).empty());
}

TEST_F(GuildInfoTest, AHeadWithoutIdOrAShortAnswerStoresNothing) {
  // The record's own id counts: it is 0 here, and the 42 in the message's head does not replace
  // it.
  Deliver(InfoRes(0, 1, kCircle, RecordRun().Rec(197, 20).End().Stop()));
  EXPECT_EQ(guilds->FindGuild(0), nullptr);
  EXPECT_EQ(guilds->FindGuild(kCircle), nullptr);
  ServerMessage shortOne(383, 20);
  shortOne.U32(16, 1);
  Deliver(std::vector<uint8_t>(shortOne.Data(), shortOne.Data() + shortOne.Size()));
  EXPECT_TRUE(guilds->IsIdle());
}

TEST_F(GuildInfoTest, TheCircleOfSlotSixteen) {
  EXPECT_EQ(own->GetSlot16CircleId(), 0u) << "circle data not held";
  const struct {
    uint32_t ownRank;
    uint32_t state;
    uint32_t expected;
  } cases[] = {{0, 0, kCircle}, {2, 0, kCircle}, {3, 0, 0}, {2, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ownRank * 10 + c.state);
    HoldCircle(c.ownRank, 0, c.state);
    EXPECT_EQ(own->GetSlot16CircleId(), c.expected);
  }
  // Puts a valid circle back after the last case, so the zeros below come from the card and not
  // from the circle's state.
  HoldCircle(0, 0);
  own->m_pEquipment->Put(16, Card(kCardKey, 0), true);
  EXPECT_EQ(own->GetSlot16CircleId(), 0u) << "a blank card";
  own->m_pEquipment->DeleteByKey(kCardKey);
  EXPECT_EQ(own->GetSlot16CircleId(), 0u) << "no card";
  EXPECT_EQ(mate->GetSlot16CircleId(), 0u) << "no equipment";
}

}  // namespace
