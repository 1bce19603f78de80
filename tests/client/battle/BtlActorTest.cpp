// Battle actors and their manager without a running game: targets by x, the
// down sequences and their frame counts, blocking between groups, results
// and the participant record.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "net/WireBytes.h"

namespace {

// Gauge 0 matters to the callers: such an actor goes down in its first Update, while the default
// 10 keeps it standing. Kind 2 without a party id acts as a monster, kind 2 with one as a party
// character, kind 1 as a player character.
t_BtlActorCreateInfo Info(uint64_t uid, int32_t x, uint32_t kind = 2, int32_t gauge = 10) {
  t_BtlActorCreateInfo info;
  info.qwUid = uid;
  info.dwKind = kind;
  info.anPos[0] = x;
  info.nWidth = 40;
  info.nHeight = 80;
  info.fSpeed = 4.0f;
  // Both status words get the same gauge, so the actor starts full. A word lies at byte 4 * index,
  // lowest byte first: with gauge 10, byte 168 holds 10 and bytes 169 to 171 hold 0.
  const uint32_t words[][2] = {{42, static_cast<uint32_t>(gauge)}, {2, static_cast<uint32_t>(gauge)}};
  for (const auto& w : words)
    for (int b = 0; b < 4; ++b) info.abyStatus[4 * w[0] + b] = static_cast<uint8_t>(w[1] >> (8 * b));
  return info;
}

TEST(BtlActorManager, NextTargetGoesByXAndWraps) {
  CBtlActorManagerCl actors;
  t_BtlActorCreateInfo own = Info(1, 500, 1);
  own.bOwn = true;
  ASSERT_NE(actors.Create(own), nullptr);
  EXPECT_EQ(actors.NextTarget(0, true), 0u) << "no candidates";
  actors.Create(Info(30, 900));
  EXPECT_EQ(actors.NextTarget(77, false), 30u) << "one candidate whatever the target";
  actors.Create(Info(20, 300));
  actors.Create(Info(40, 700));
  // By x the candidates stand 20 (300), 40 (700), 30 (900), which is neither uid nor creation
  // order. Target 0 matches no actor, so the search starts from the own actor's 500 and stops at
  // 700.
  EXPECT_EQ(actors.NextTarget(0, true), 40u) << "the first at or beyond the own actor's x";
  EXPECT_EQ(actors.NextTarget(40, true), 30u);
  EXPECT_EQ(actors.NextTarget(30, true), 20u) << "the last wraps to the first";
  EXPECT_EQ(actors.NextTarget(20, false), 30u) << "and back";
  EXPECT_EQ(actors.Create(Info(40, 100)), nullptr) << "a uid already there";
  EXPECT_FLOAT_EQ(actors.Find(40)->m_fX, 700.0f);
}

// All three start with gauge 0 and go down in update 1; what differs is what follows. Counted in
// updates, the monster fades from 2, is marked at 52 and gone at 53; the party character starts
// fading at 61, is marked at 111 and gone at 112.
TEST(BtlActorManager, AMonsterFadesOutAndLeavesAPartyCharacterLaterAPlayerStays) {
  CBtlActorManagerCl actors;
  actors.Create(Info(1, 300, 2, 0));
  t_BtlActorCreateInfo party = Info(2, 600, 2, 0);
  party.dwPartyId = 5;
  actors.Create(party);
  actors.Create(Info(3, 900, 1, 0));
  actors.Update();
  EXPECT_EQ(actors.Find(1)->m_dwDown, CBtlActorCl::kDown);
  for (int i = 0; i < 26; ++i) actors.Update();
  // This is update 27, 25 frames into the 50 of the fade. The integer arithmetic gives 25 * 255 /
  // 50 = 127, so the colour is 0x7FFFFFFF: alpha in the top byte, the other three untouched.
  EXPECT_EQ(actors.Find(1)->m_dwColour, 25u * 255 / 50 << 24 | 0xFFFFFF) << "half way through the fade";
  for (int i = 0; i < 25; ++i) actors.Update();
  // The mark and the removal are one update apart, so the actor can still be found here. A pointer
  // to it must not be used after the next Update.
  ASSERT_NE(actors.Find(1), nullptr);
  EXPECT_TRUE(actors.Find(1)->m_bRemoved) << "1 + 1 + 50 frames";
  actors.Update();
  EXPECT_EQ(actors.Find(1), nullptr) << "removed in the next frame";
  for (int i = 0; i < 7; ++i) actors.Update();
  EXPECT_EQ(actors.Find(2)->m_dwDown, CBtlActorCl::kDown);
  EXPECT_EQ(actors.Find(2)->m_nDownCounter, 1) << "the party character's 60 frames";
  actors.Update();
  EXPECT_EQ(actors.Find(2)->m_dwDown, CBtlActorCl::kFading);
  for (int i = 0; i < 50; ++i) actors.Update();
  ASSERT_NE(actors.Find(2), nullptr);
  EXPECT_TRUE(actors.Find(2)->m_bRemoved);
  actors.Update();
  EXPECT_EQ(actors.Find(2), nullptr) << "60 frames, then 50 of fading";
  ASSERT_NE(actors.Find(3), nullptr);
  EXPECT_EQ(actors.Find(3)->m_dwDown, CBtlActorCl::kDown) << "a player character stays down";
}

// The down effect is chosen by the monster's area; a size the server sends near
// the ends of 32 bits still makes a monster that goes down and fades.
TEST(BtlActorManager, AMonsterOfAnySizeGoesDown) {
  // These areas do not fit 32 bits: the first is 2585611146496, the second about 4.6e18, and the
  // third as large but negative. The last is a plain negative area, -3200.
  const int32_t sizes[][2] = {{1442863363, 1792}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {-40, 80}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
    CBtlActorManagerCl actors;
    t_BtlActorCreateInfo info = Info(1, 300, 2, 0);
    info.nWidth = size[0];
    info.nHeight = size[1];
    ASSERT_NE(actors.Create(info), nullptr);
    actors.Update();
    EXPECT_EQ(actors.Find(1)->m_dwDown, CBtlActorCl::kDown);
  }
}

TEST(BtlActorManager, AnActorOfAnotherGroupInTheWayBlocksUnlessPassable) {
  for (const bool passable : {false, true}) {
    CBtlActorManagerCl actors;
    CBtlActorCl* mover = actors.Create(Info(1, 300));
    t_BtlActorCreateInfo wall = Info(2, 340);
    wall.byGroup = 1;
    wall.bPassable = passable;
    actors.Create(wall);
    // The goal of 400 lies beyond the wall at 340, so ten updates at speed 4 end at 340 if nothing
    // blocks. The boxes, both 40 wide, just touch at the start, so the first step to 304 would
    // already overlap by 4 and is refused.
    t_BtlActReq req;
    req.fX = 400.0f;
    req.dwId = 1;
    // A refused request would also leave the mover at 300, and the blocked case would then pass
    // without testing any blocking.
    ASSERT_TRUE(mover->PlayRequest(req, false));
    for (int i = 0; i < 10; ++i) actors.Update();
    if (passable)
      EXPECT_FLOAT_EQ(mover->m_fX, 340.0f) << "ten steps of 4 pixels";
    else
      EXPECT_FLOAT_EQ(mover->m_fX, 300.0f) << "its box would overlap the other's";
  }
}

// Places and sizes come from the server: boxes near the ends of 32 bits are
// compared without wrapping one edge to the other side.
TEST(BtlActorManager, BoxesOverlapByTheirEdgesWhateverTheirSize) {
  // Boxes are centred on x, so the mover covers 280 to 320. A box at 330 starts at 310 and
  // overlaps; one at 340 starts at 320 and only touches, which does not count. At x -2000000000
  // with width INT32_MIN the right edge is about -3.07e9; wrapped to 32 bits it would become about
  // +1.22e9 and report a false overlap.
  const struct {
    int32_t x, width;
    bool overlaps;
  } cases[] = {
      {330, 40, true},
      {340, 40, false},
      {0, INT32_MAX, true},
      {-2000000000, INT32_MIN, false},
      {-2000000000, INT32_MAX, false},
      {2000000000, INT32_MAX, false},
      {2000000000, INT32_MIN, false},
      {INT32_MAX, 40, false},
      {INT32_MIN, INT32_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", width " << c.width);
    CBtlActorManagerCl actors;
    CBtlActorCl* mover = actors.Create(Info(1, 300));
    t_BtlActorCreateInfo info = Info(2, c.x);
    info.nWidth = c.width;
    const CBtlActorCl* other = actors.Create(info);
    // The place passed in is the one where the mover already stands, so the outcome depends on the
    // other box alone.
    EXPECT_EQ(mover->Overlaps(*other, 300.0f, 0.0f), c.overlaps);
  }
}

TEST(BtlActorManager, TheResultCollectsOnlyBetweenItsBeginAndEnd) {
  CBtlActorManagerCl actors;
  CBtlActorCl* actor = actors.Create(Info(1, 300, 1));
  // This 5 comes before BeginResult and the 1 below comes after EndResult; both are dropped, so
  // the totals stay 120 and 50 rather than 125 and 51.
  actor->AddResultValue1(5);
  actor->BeginResult();
  actor->AddResultValue1(120);
  actor->AddResultValue2(50);
  actor->AddResultEntry(7, 0x31);
  // A repeated key adds to the count and leaves the value alone: one by default from the first
  // call plus 2 here makes 3.
  actor->AddResultEntry(7, 0x99, 2);
  actor->AddResultEntry(8, 0x32);
  actor->EndResult();
  actor->AddResultValue2(1);
  EXPECT_EQ(actor->m_nResult1, 120);
  EXPECT_EQ(actor->m_nResult2, 50);
  EXPECT_EQ(actor->m_dwResultState, CBtlActorCl::kResultComplete);
  ASSERT_EQ(actor->m_Results.size(), 2u);
  EXPECT_EQ(actor->m_Results[7].dwValue, 0x31u) << "the first value stays";
  EXPECT_EQ(actor->m_Results[7].dwCount, 3u);
}

TEST(BtlActorManager, TheParticipantRecordGivesTheActorItsPlaceLookAndStatus) {
  // Record 89 written from its table: uid 4, party 12, position 44/48,
  // facing 52, speed 56, status words 152-176, kind 180, size 184/188,
  // flags 192-195, creation words 198/200, item value 202, resource 204,
  // creation word 208.
  nettest::WireBytes r;
  // The second field is the record's length in 4-byte words: 86 * 4 = 344 bytes, the size the
  // zeros at the end fill up to. The head and its padding end at byte 44, where the position
  // starts.
  r.U16(89).U16(86).U64(0x5000000001ull).U32(3).U32(0).U16(0xFFFF).U16(0xFFFF).Zeros(20);
  r.At(44).U32(1000).U32(0).U32(2).F32(2.5f).Zeros(68);
  r.At(128).U32(0).U32(0).U32(7).U32(0).U32(0).U32(0);
  // Seven status words fill bytes 152 to 179. They are not stored side by side: the sixth, at byte
  // 172, ends up as status word 105, and its value was chosen to equal that index.
  r.At(152).U32(30).U32(25).U32(9).U32(8).U32(78).U32(105).U32(0x4);
  r.At(180).U32(2).U32(40).U32(80).U8(0).U8(1).U8(0).U8(1).U16(0).U16(3).U16(4).U16(6).U32(0x22).U32(0x33);
  r.Zeros(344 - r.bytes.size());
  t_BtlActorCreateInfo info;
  ReadBtlMemberRecord(r.bytes.data(), info, nullptr);
  EXPECT_EQ(info.qwUid, 0x5000000001ull);
  EXPECT_EQ(info.dwPartyId, 3u);
  EXPECT_EQ(info.anPos[0], 1000);
  EXPECT_EQ(info.dwDir, 2u);
  EXPECT_FLOAT_EQ(info.fSpeed, 2.5f);
  EXPECT_TRUE(info.Name.empty()) << "a record without a valid name";
  EXPECT_EQ(info.adwKindRecord[2], 7u);
  EXPECT_EQ(info.dwKind, 2u);
  EXPECT_FALSE(info.bPassable);
  EXPECT_TRUE(info.bActionFlag);
  EXPECT_EQ(info.byGroup, 1u);
  EXPECT_EQ(info.adwCreationWords[0], 3u);
  EXPECT_EQ(info.adwCreationWords[1], 4u);
  EXPECT_EQ(info.dwItemValue, 6u);
  EXPECT_EQ(info.dwResourceId, 0x22u);
  EXPECT_EQ(info.dwCreationWord, 0x33u);
  CBtlActorManagerCl actors;
  CBtlActorCl* actor = actors.Create(info);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->GetGaugeMax(), 30);
  EXPECT_EQ(actor->GetGaugeValue(), 25);
  EXPECT_EQ(actor->GetGauge2Max(), 9);
  EXPECT_EQ(actor->GetStatus().GetWord(105), 105u);
  EXPECT_EQ(actor->GetStatusFlags(), 0x4u);
  EXPECT_EQ(actor->GetAccessor(CBtlActorCl::kSlotInput), nullptr) << "input for the own actor only";
  EXPECT_NE(actor->GetAccessor(CBtlActorCl::kSlotMove), nullptr);
  actor->SetGaugeValue(99);
  EXPECT_EQ(actor->GetGaugeValue(), 30) << "clamped to the maximum";
}

// The shown gauge steps a hundredth of the maximum a frame toward the gauge;
// at either end of 32 bits the step stops at the gauge instead of wrapping.
TEST(BtlActorManager, TheShownGaugeStepsTowardGaugesAtTheEndsOf32Bits) {
  // With maximum 1000 the step is 10, so 50 goes to 40 and 10 to 20. From INT32_MIN + 3 a full
  // step of 10 would pass the lowest value, and from INT32_MAX - 5 the step of 21474836 would pass
  // the highest, so both must end on the gauge itself.
  const struct {
    const char* name;
    int32_t nValue, nMax, nShown, nAfter;
  } cases[] = {
      {"at the lowest gauge", INT32_MIN, 100, INT32_MIN, INT32_MIN},
      {"down onto the lowest gauge", INT32_MIN, 1000, INT32_MIN + 3, INT32_MIN},
      {"up onto the highest gauge", INT32_MAX, INT32_MAX, INT32_MAX - 5, INT32_MAX},
      {"an ordinary step down", 10, 1000, 50, 40},
      {"an ordinary step up", 50, 1000, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBtlActorManagerCl actors;
    CBtlActorCl* actor = actors.Create(Info(1, 300, 1, 10));
    ASSERT_NE(actor, nullptr);
    // The fields are written directly because SetGaugeValue clamps, and the extreme values have to
    // reach Update unchanged.
    actor->GetStatus().m_nGaugeAMax = c.nMax;
    actor->GetStatus().m_nGaugeA = c.nValue;
    actor->m_anShownGauge[0] = c.nShown;
    actors.Update();
    EXPECT_EQ(actor->m_anShownGauge[0], c.nAfter);
  }
}

}  // namespace
