/*
 * Builds the server's appear messages byte by byte, feeds them to the client and checks the actor
 * that comes out. A message carries a result, a uid, a floor and a run of numbered records: result
 * 0 creates the actor from its records, -97 makes it leave and -96 hides it. The base record gives
 * identity, place and look, and the records after it add fields, an extension object with its own
 * movement accessor, or a route to walk. Most checks read the actor straight after the message,
 * while the leaving test also runs frames to let the countdown end.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "ActorCreate.h"
#include "ActorFieldFixture.h"
#include "ActorMessages.h"
#include "CActorAccessorCl_MovePC.h"
#include "CActorAccessorCl_NpcDisasterObjAction.h"
#include "CActorAccessorCl_NpcDropedItemAction.h"
#include "CActorAccessorCl_NpcGateAction.h"
#include "CActorCl.h"
#include "CActorExtParamCl_Bank.h"
#include "CActorManagerCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNpcDisasterObjParamCl.h"
#include "CNpcDropedItemParamCl.h"
#include "CNpcGateParamCl.h"
#include "CRouteMover.h"

#include <cmath>

namespace {

using zorvtest::ActorAppearMessage;
using zorvtest::ActorBaseRecord;
using zorvtest::ActorRecordBytes;
using zorvtest::t_ActorBase;

// Tests that make several actors count up from this uid, because an appear message for a known
// actor does not update it.
constexpr uint64_t kUid = 0x2000000000000042ull;

class ActorCreate : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (!HasFatalFailure()) MakeOwn(20, 40);
  }
  // An NPC at lattice point (10, 20) with the records after its base.
  CActorCl* Appear(std::vector<ActorRecordBytes> more = {}, t_ActorBase base = {}) {
    // A uid or a cell coordinate of 0 counts as not given and takes the default, so a test cannot
    // ask for 0 through this helper.
    if (base.uid == 0) base.uid = kUid;
    base.cellX = base.cellX == 0 ? 10 : base.cellX;
    base.cellY = base.cellY == 0 ? 20 : base.cellY;
    // The base record goes first and the others follow in the order given. That order matters: of
    // two extension records the later one stays.
    std::vector<ActorRecordBytes> records{ActorBaseRecord(base)};
    records.insert(records.end(), more.begin(), more.end());
    Receive(ActorAppearMessage(0, base.uid, kFloor, records));
    // Null when the message created nobody, so callers check the result before reading it.
    return Find(base.uid);
  }
};

TEST_F(ActorCreate, TheRunFillsTheActorFromItsRecordsAtTheirOffsets) {
  t_ActorBase base;
  base.kind = 2;
  base.serverFlags = 0x8;
  base.partyId = 77;
  base.motion = 5;
  base.dir = 6;
  // Sent as 2 but read back as 1, because the carry record 39 further down overrides the mode.
  base.speedMode = 2;
  base.moveSpeed = 1.25f;
  base.name = u"ゾルヴ";
  base.lookId = 1216;
  base.gaugeA = 40;
  base.gaugeAMax = 90;
  base.effect1 = 0;
  base.effect2 = 5;
  base.radiusX = 20.0f;
  base.radiusY = 10.0f;
  // The builder takes the record's number and its length in bytes, and each setter takes a byte
  // offset from the record's start. Nothing here is written below offset 4.
  ActorRecordBytes r35(35, 0x20);
  r35.U32(0x04, 0x35).U32(0x08, 0xABCD).U32(0x0C, 4).U16(0x10, 9).U16(0x12, 11).U32(0x18, 3).U8(0x1C, 1);
  ActorRecordBytes r36(36, 12);
  r36.U32(0x04, 0x36).U32(0x08, 0x40);
  ActorRecordBytes r37(37, 12);
  r37.U32(0x04, 12).U16(0x08, 34);
  ActorRecordBytes r38(38, 20);
  r38.U64(0x04, 0xB1).U64(0x0C, kOwnUid);
  // The first uid of the pair is this actor itself and the second the one it carries. The role
  // read back is 1, although the record's leading word is 2.
  ActorRecordBytes r39(39, 24);
  r39.U32(0x04, 2).U64(0x08, kUid).U64(0x10, 0x99);
  ActorRecordBytes r40(40, 16);
  // 0xFF has to arrive as -1; widened without its sign it would be 255.
  r40.U64(0x04, kOwnUid).U8(0x0C, 0xFF);
  ActorRecordBytes r41(41, 4);
  r41.Text(0x04, u"label");
  ActorRecordBytes r42(42, 8);
  r42.U32(0x04, 42).Text(0x08, u"forty-two");
  // The second name comes in two parts: its number 3 in record 35 and its text in this record.
  ActorRecordBytes r195(195, 8);
  r195.Text(0x08, u"second");
  CActorCl* actor = Appear({r35, r36, r37, r38, r39, r40, r41, r42, r195}, base);
  ASSERT_NE(nullptr, actor);
  EXPECT_EQ(CActorCl::KIND_NPC, actor->m_dwKind);
  EXPECT_EQ(77u, actor->m_dwPartyId);
  EXPECT_TRUE(actor->IsPartyNpc());
  EXPECT_EQ(5, actor->m_nMotion);
  EXPECT_EQ(6, actor->GetDir());
  EXPECT_EQ(1, actor->m_nSpeedMode) << "a carry pair walks at speed mode 1";
  EXPECT_FLOAT_EQ(1.25f, actor->m_fMoveSpeed);
  EXPECT_EQ(u"ゾルヴ", actor->GetNameString());
  EXPECT_EQ(1216u, actor->GetStatus().m_dwLookId);
  EXPECT_EQ(40, actor->GetStatus().m_nGaugeA);
  EXPECT_EQ(90, actor->GetStatus().m_nGaugeAMax);
  EXPECT_EQ(40, actor->m_nShownGaugeA);
  EXPECT_EQ(5u, actor->m_adwEffectIds[0]) << "a first effect id of 0 takes the second";
  EXPECT_FLOAT_EQ(20.0f, actor->GetHitRadius());
  EXPECT_EQ(0x35u, actor->m_dwRec35Word);
  EXPECT_EQ(0xABCDu, actor->GetStatus().m_dwFlags2);
  EXPECT_EQ(4u, actor->m_dwFlagD);
  EXPECT_EQ(9, actor->m_ushRec35Half);
  EXPECT_EQ(11, actor->m_ushRec35Half2);
  EXPECT_EQ(3u, actor->m_dwSecondNameNo);
  EXPECT_EQ(u"second", actor->m_SecondName);
  EXPECT_EQ(0x36u, actor->m_dwRec36Word);
  EXPECT_EQ(0x40u, actor->m_dwFlagB);
  EXPECT_EQ(12u, actor->m_dwLookCategory);
  EXPECT_EQ(34, actor->m_ushLookIndex);
  EXPECT_EQ(0xB1u, actor->m_qwBattleId);
  EXPECT_EQ(kOwnUid, actor->m_qwBattlePartner);
  EXPECT_EQ(1, actor->GetCarryRole());
  EXPECT_EQ(0x99u, actor->m_qwCarried);
  EXPECT_EQ(-1, actor->m_nFollowState) << "a signed byte widened";
  EXPECT_EQ(u"label", actor->GetLabel(0));
  EXPECT_EQ(u"forty-two", actor->m_Rec42Text);
  EXPECT_EQ(42u, actor->m_dwRec42Word);
  const qvk::CNVec2 at = map->LatticeToWorld(POINT{10, 20});
  EXPECT_EQ(at.x, actor->m_fWorldX);
  EXPECT_EQ(at.y, actor->m_fWorldY);
  // The 3D position holds the world's y with its sign turned, in z.
  EXPECT_EQ(-at.y, actor->m_Pos.z);
  // A new actor starts unseen and fades in: from 0 to 1 in steps of 1/120 takes 120 steps.
  EXPECT_EQ(0.0f, actor->m_fFade);
  EXPECT_EQ(1.0f, actor->m_fFadeTarget);
  EXPECT_FLOAT_EQ(1.0f / 120.0f, actor->m_fFadeStep);
  // An NPC starts from 0x2003. Setting bit 11 gives 0x2803, and clearing bit 13 leaves 0x0803.
  EXPECT_EQ(0x0803u, actor->m_dwDispFlags)
      << "server flag bit 3 sets bit 11; flag word B bit 6 clears bit 13";
  EXPECT_EQ(kStartMs, actor->GetHeardTime(3));
  // An NPC without an extension record gets the same movement accessor as a player character, but
  // nothing in the input slot.
  EXPECT_NE(nullptr, dynamic_cast<CActorAccessorCl_MovePC*>(actor->GetAccessor(CActorCl::SLOT_MOVE)));
  EXPECT_EQ(nullptr, actor->GetAccessor(CActorCl::SLOT_INPUT));
}

// Every case starts from 0x2003. Flag 0x2 or 0x40 clears bit 13, giving 0x0003, and 0x8 sets bit
// 12, giving 0x3003. Flag 0x1 changes nothing, nor does 0x2 on an actor of kind 1.
TEST_F(ActorCreate, FlagWordBChangesTheDisplayBitsOfNpcsOnly) {
  struct Case {
    uint32_t kind, flagB, disp;
  } cases[] = {
      {2, 0x2, 0x0003},    {2, 0x8, 0x3003}, {2, 0x42, 0x0003},
      {2, 0x8008, 0x3003}, {1, 0x2, 0x2003}, {2, 0x1, 0x2003},
  };
  uint64_t uid = kUid;
  for (const Case& c : cases) {
    t_ActorBase base;
    base.kind = c.kind;
    base.uid = ++uid;
    ActorRecordBytes r36(36, 12);
    r36.U32(0x08, c.flagB);
    CActorCl* actor = Appear({r36}, base);
    ASSERT_NE(nullptr, actor);
    EXPECT_EQ(c.disp, actor->m_dwDispFlags) << "kind " << c.kind << " flag word B " << c.flagB;
  }
}

// The casts keep the bit pattern, so a size class of -1 reads back as -1. The filler at 0x28
// stands in bytes the reader has to skip; if it did not, the 7 at 0x30 would come out wrong.
ActorRecordBytes GateRecord(int32_t sizeClass, uint32_t kind, int16_t word2, int16_t word3) {
  ActorRecordBytes r(46, 0x34);
  r.U32(0x04, 0x11).U32(0x08, static_cast<uint32_t>(sizeClass)).U32(0x0C, kind).F32(0x10, 2.5f);
  r.U16(0x14, static_cast<uint16_t>(word2)).U16(0x16, static_cast<uint16_t>(word3));
  r.U32(0x18, 4).U32(0x1C, 5).U32(0x20, 6).U8(0x24, 0x77).U32(0x28, 0xDEAD).U32(0x30, 7);
  return r;
}

// Size classes -1 and 1 share the scale 1/3, 4 and 5 share 5/3, and 6 falls back to 1. A plain
// gate shows 0x0202; the case with word2 at 0 has 0x0104 more, and the case with word3 at 0 has
// 0x8000800 more.
TEST_F(ActorCreate, AGateRecordMakesAGateWithItsScaleAndDisplayBits) {
  struct Case {
    int32_t sizeClass;
    uint32_t kind;
    int16_t word2, word3;
    float scale;
    uint32_t disp;
  } cases[] = {
      {-1, 1, 1, 1, 1.0f / 3, 0x0202}, {1, 15, 0, 2, 1.0f / 3, 0x0306}, {3, 0, 1, 0, 1.0f, 0x8000A02},
      {4, 16, 1, 5, 5.0f / 3, 0x0202}, {5, 1, 1, 1, 5.0f / 3, 0x0202},  {6, 1, 1, 1, 1.0f, 0x0202},
  };
  uint64_t uid = kUid;
  for (const Case& c : cases) {
    t_ActorBase base;
    base.uid = ++uid;
    CActorCl* actor = Appear({GateRecord(c.sizeClass, c.kind, c.word2, c.word3)}, base);
    ASSERT_NE(nullptr, actor);
    // As gives null for an extension of another type, so this also proves that record 46 made a
    // gate.
    const auto* gate = CActorExtParamCl::As<CNpcGateParamCl>(actor->GetExtParam());
    ASSERT_NE(nullptr, gate);
    EXPECT_EQ(c.sizeClass, gate->m_nSizeClass);
    EXPECT_EQ(c.kind, gate->m_dwGateKind);
    EXPECT_EQ(2.5f, gate->m_fEffectScale);
    EXPECT_EQ(c.word2, gate->m_nWord2);
    EXPECT_EQ(c.word3, gate->m_nWord3);
    EXPECT_EQ(0x11u, gate->m_dwWord1);
    EXPECT_EQ(4u, gate->m_dwWord4);
    EXPECT_EQ(5u, gate->m_dwWord5);
    EXPECT_EQ(6u, gate->m_dwWord6);
    EXPECT_EQ(0x77, gate->m_byGateByte);
    EXPECT_EQ(7u, gate->m_dwWord7) << "the eight bytes before it are not read";
    EXPECT_EQ(kStartMs, gate->m_dwCreated);
    EXPECT_FLOAT_EQ(c.scale, actor->m_fScale) << "size class " << c.sizeClass;
    EXPECT_EQ(c.disp, actor->m_dwDispFlags) << "size class " << c.sizeClass;
    EXPECT_TRUE(actor->IsGate());
    EXPECT_NE(nullptr,
              dynamic_cast<CActorAccessorCl_NpcGateAction*>(actor->GetAccessor(CActorCl::SLOT_MOVE)));
  }
  // Kinds 0 and 17 have no effect and give 0, not an id counted on from a neighbour.
  EXPECT_EQ(1500600u, CNpcGateParamCl::GetEffectId(15));
  EXPECT_EQ(1500097u, CNpcGateParamCl::GetEffectId(8));
  EXPECT_EQ(0u, CNpcGateParamCl::GetEffectId(0));
  EXPECT_EQ(0u, CNpcGateParamCl::GetEffectId(17));
}

TEST_F(ActorCreate, ExtensionRecordsReplaceEachOtherAndTheirMovementSlot) {
  // Both records sit in one message, and an actor holds one extension at a time, so the second has
  // to take the first one's place.
  CActorCl* bank = Appear({ActorRecordBytes(47, 4), ActorRecordBytes(48, 4)});
  ASSERT_NE(nullptr, bank);
  EXPECT_NE(nullptr, CActorExtParamCl::As<CActorExtParamCl_Bank>(bank->GetExtParam()))
      << "the later record wins";
  // The ordinary 0x2003 with bit 2 added.
  EXPECT_EQ(0x2007u, bank->m_dwDispFlags);

  t_ActorBase base;
  base.uid = kUid + 1;
  ActorRecordBytes item(50, 8);
  item.U32(0x04, 5000);
  CActorCl* dropped = Appear({item}, base);
  ASSERT_NE(nullptr, dropped);
  const auto* ext = CActorExtParamCl::As<CNpcDropedItemParamCl>(dropped->GetExtParam());
  ASSERT_NE(nullptr, ext);
  EXPECT_EQ(5000u, ext->m_dwLifetime);
  // The dropped item moves its head height and label by itself; the message holds neither value.
  EXPECT_EQ(-48, dropped->m_nHeadHeight);
  EXPECT_EQ(30, dropped->m_nLabelX);
  EXPECT_EQ(0.0f, dropped->m_fFade) << "the fade stays as created";
  EXPECT_NE(nullptr,
            dynamic_cast<CActorAccessorCl_NpcDropedItemAction*>(dropped->GetAccessor(CActorCl::SLOT_MOVE)));

  base.uid = kUid + 2;
  ActorRecordBytes disaster(52, 8);
  disaster.U32(0x04, 0x5A);
  CActorCl* obj = Appear({disaster}, base);
  ASSERT_NE(nullptr, obj);
  EXPECT_EQ(0x5Au, CActorExtParamCl::As<CNpcDisasterObjParamCl>(obj->GetExtParam())->m_dwDisasterWord);
  EXPECT_EQ(0x0202u, obj->m_dwDispFlags);
  EXPECT_NE(nullptr,
            dynamic_cast<CActorAccessorCl_NpcDisasterObjAction*>(obj->GetAccessor(CActorCl::SLOT_MOVE)));
  EXPECT_EQ(nullptr, CActorExtParamCl::As<CNpcGateParamCl>(obj->GetExtParam())) << "a checked downcast";
}

TEST_F(ActorCreate, ARouteRecordWithPointsIsFollowedWithoutASearch) {
  const qvk::CNVec2 a = map->LatticeToWorld(POINT{10, 20}), b = map->LatticeToWorld(POINT{20, 20});
  // The fixed part is 0x1C bytes long, and each point adds four: two 16-bit world coordinates. Two
  // points make the 8.
  ActorRecordBytes route(43, 0x1C + 8);
  route.U16(0x04, 10).U16(0x06, 20).U16(0x08, 20).U16(0x0A, 20).F32(0x0C, 1.0f).F32(0x10, a.x).F32(0x14, a.y);
  route.U8(0x18, 3).U8(0x19, 2).U8(0x1A, 2);
  route.U16(0x1C, static_cast<uint16_t>(a.x)).U16(0x1E, static_cast<uint16_t>(a.y));
  // The last point lies 64 units off the goal's lattice point. A search would end on the lattice,
  // so the path's end tells which of the two was used.
  route.U16(0x20, static_cast<uint16_t>(b.x)).U16(0x22, static_cast<uint16_t>(b.y + 64));
  CActorCl* actor = Appear({route});
  ASSERT_NE(nullptr, actor);
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(b.y + 64, actor->GetMover()->GetPath().m_Points.back().y) << "the given point, off the lattice";
  // The given points are also kept as the pending path; a route that had to be searched leaves
  // none.
  ASSERT_NE(nullptr, actor->GetPendingPath());
  EXPECT_EQ(1, actor->m_nPendingPathCounter);
  EXPECT_EQ(3, actor->m_byRouteByte);
  EXPECT_EQ(2, actor->m_nMoveModeA);
  EXPECT_EQ(2u, actor->m_Trail1.size());
}

TEST_F(ActorCreate, ARouteRecordWithoutPointsSearchesAndStartsPartWay) {
  // Start, this point and the goal lie on one row. At 32 units a lattice step, the six steps from
  // 10 to 16 are 192 units, well within the 360.
  const qvk::CNVec2 way = map->LatticeToWorld(POINT{16, 20});
  ActorRecordBytes route(43, 0x1C);
  route.U16(0x04, 10)
      .U16(0x06, 20)
      .U16(0x08, 30)
      .U16(0x0A, 20)
      .F32(0x0C, 1.0f)
      .F32(0x10, way.x)
      .F32(0x14, way.y);
  CActorCl* actor = Appear({route});
  ASSERT_NE(nullptr, actor);
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(nullptr, actor->GetPendingPath());
  const qvk::CNVec2 goal = map->LatticeToWorld(POINT{30, 20});
  EXPECT_EQ(goal.x, actor->GetMover()->GetGoal().x);
  EXPECT_EQ(0, actor->m_nRouteResult);
  // Within 360 units (3.0 x 1.0 x 120) of the point on the way, the mover is where the actor is.
  EXPECT_EQ(actor->GetMover()->GetPos().x, actor->m_fWorldX);

  // Each character covers two lattice points each way, so the goal (6, 4) is the character in
  // column 3 of row 2: open itself, but walled in on all sides. The search therefore fails for
  // want of a way, not because its goal is blocked.
  UseMap({"........", "..####..", "..#..#..", "..####..", "........"});
  ActorRecordBytes walled(43, 0x1C);
  walled.U16(0x04, 2).U16(0x06, 0).U16(0x08, 6).U16(0x0A, 4).F32(0x0C, 1.0f);
  t_ActorBase base;
  base.uid = kUid + 5;
  base.cellX = 2;
  base.cellY = 0;
  actor = Appear({walled}, base);
  ASSERT_NE(nullptr, actor);
  EXPECT_EQ(-1, actor->m_nRouteResult) << "the goal inside the wall has no route";
  EXPECT_FALSE(actor->IsMoving());
}

// A route record's speed of 2^-126 would lose every step to rounding, so
// that the walk to the point on the way never ended: it walks at 0.001.
TEST_F(ActorCreate, ARouteRecordsSpeedIsKeptInRange) {
  const qvk::CNVec2 a = map->LatticeToWorld(POINT{10, 20}), b = map->LatticeToWorld(POINT{20, 20});
  const struct {
    // NaN compares false with everything, so a plain "below the minimum" test would let it
    // through. It has to end at the lower limit like the tiny speed, while 1e30 is cut to the
    // upper one.
    float speed, kept;
  } cases[] = {{std::ldexp(1.0f, -126), 0.001f}, {NAN, 0.001f}, {1e30f, 100.0f}};
  uint64_t uid = kUid;
  for (const auto& c : cases) {
    ActorRecordBytes route(43, 0x1C);
    // The point on the way is the goal itself and the actor is created at the other end, so any
    // gain in x comes from the walk made while the record is read.
    route.U16(0x04, 10).U16(0x06, 20).U16(0x08, 20).U16(0x0A, 20).F32(0x0C, c.speed).F32(0x10, b.x).F32(0x14, b.y);
    t_ActorBase base;
    base.uid = uid++;
    base.cellX = 10;
    base.cellY = 20;
    CActorCl* actor = Appear({route}, base);
    ASSERT_NE(nullptr, actor) << c.speed;
    EXPECT_EQ(c.kept, actor->m_fMoveSpeed) << c.speed;
    EXPECT_EQ(c.kept, actor->GetMover()->GetSpeed()) << c.speed;
    EXPECT_EQ(0, actor->m_nRouteResult) << c.speed;
    EXPECT_GT(actor->m_fWorldX, a.x) << c.speed << ": walked toward the point on the way";
  }
}

TEST_F(ActorCreate, LeaveFadesOutOverSixtyFramesThenTheActorGoes) {
  CActorCl* actor = Appear();
  ASSERT_NE(nullptr, actor);
  // The actor has only just begun to fade in, so it is put at full first; the target of 0 is then
  // the work of the leave message.
  actor->SetFade(1.0f, 1.0f, 1.0f / 120.0f);
  Receive(ActorAppearMessage(-97, kUid, kFloor, {}));
  EXPECT_EQ(60, actor->m_nRemoveCount);
  EXPECT_EQ(0.0f, actor->m_fFadeTarget);
  // A second leave message must not start the countdown again, or repeated ones would keep the
  // actor for good.
  Receive(ActorAppearMessage(-97, kUid, kFloor, {}));
  EXPECT_EQ(60, actor->m_nRemoveCount) << "already leaving: nothing changes";
  // 60 - 59 leaves 1 with the actor still listed. The next frame frees it, so from then on the old
  // pointer is not read, only looked up by uid.
  Frames(59);
  ASSERT_EQ(actor, Find(kUid));
  EXPECT_EQ(1, actor->m_nRemoveCount);
  Frames(1);
  EXPECT_EQ(nullptr, Find(kUid));
  EXPECT_EQ(nullptr, list.Find(kUid));
}

TEST_F(ActorCreate, AppearForAKnownActorChangesNothingUnlessItIsLeaving) {
  CActorCl* actor = Appear();
  ASSERT_NE(nullptr, actor);
  // A value the message would not bring: its own motion is 1, so a 9 that survives proves nothing
  // was written.
  actor->m_nMotion = 9;
  EXPECT_EQ(actor, Appear());
  EXPECT_EQ(9, actor->m_nMotion) << "no update";
  // The own actor and this one; the second message added no copy.
  EXPECT_EQ(2u, manager->GetActors().size());
  actor->StartRemoval(30, true);
  // The leaving actor is replaced here, so the old pointer must not be used after this call.
  CActorCl* again = Appear();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(0, again->m_nRemoveCount) << "a leaving copy is replaced by a new one";
  EXPECT_EQ(1, again->m_nMotion);
}

TEST_F(ActorCreate, HideFadesOutAndBlockedIdsAreNotCreated) {
  CActorCl* actor = Appear();
  ASSERT_NE(nullptr, actor);
  // Caught half way through a fade, the actor must go on from 0.5: hiding changes the target and
  // the step but does not jump to full first.
  actor->SetFade(0.5f, 1.0f, 0.1f);
  Receive(ActorAppearMessage(-96, kUid, kFloor, {}));
  EXPECT_NE(0u, actor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN);
  EXPECT_EQ(0.5f, actor->m_fFade);
  EXPECT_EQ(0.0f, actor->m_fFadeTarget);
  EXPECT_FLOAT_EQ(1.0f / 120.0f, actor->m_fFadeStep);
  EXPECT_EQ(kStartMs, actor->GetAskedTime(4));

  // The message for this uid is complete and the uid is new, so only the block can explain the
  // missing actor.
  net->m_pGameNet->BlockId(kUid + 1);
  t_ActorBase base;
  base.uid = kUid + 1;
  EXPECT_EQ(nullptr, Appear({}, base));
}

TEST_F(ActorCreate, ShortRecordsAndAnUnknownFloorAreHandledSafely) {
  // The base record stops at 0x18, just past the uid at 0x0C, so name and speed lie beyond its
  // end. The gate record's 8 bytes stop before the kind at 0x0C, which therefore stays 0.
  ActorRecordBytes cut(34, 0x18);
  cut.U32(0x04, 2).U64(0x0C, kUid);
  Receive(ActorAppearMessage(0, kUid, kFloor, {cut, ActorRecordBytes(46, 8)}));
  CActorCl* actor = Find(kUid);
  ASSERT_NE(nullptr, actor) << "the fields the record lacks keep their defaults";
  EXPECT_EQ(u"", actor->GetNameString());
  EXPECT_EQ(0.0f, actor->m_fMoveSpeed);
  const auto* gate = CActorExtParamCl::As<CNpcGateParamCl>(actor->GetExtParam());
  ASSERT_NE(nullptr, gate);
  EXPECT_EQ(0u, gate->m_dwGateKind);

  t_ActorBase base;
  base.uid = kUid + 1;
  // The record itself is whole; only the floor differs from the one the fixture has a list for.
  Receive(ActorAppearMessage(0, base.uid, kFloor + 1, {ActorBaseRecord(base)}));
  EXPECT_EQ(nullptr, Find(base.uid)) << "no list for that floor";

  std::vector<uint8_t> damaged = ActorAppearMessage(0, kUid + 2, kFloor, {ActorBaseRecord({})});
  damaged.resize(damaged.size() - 40);
  // The new length is written back, low byte first, so the message still agrees with its own size
  // and the cut shows up only inside the record.
  damaged[3] = static_cast<uint8_t>(damaged.size());
  damaged[4] = static_cast<uint8_t>(damaged.size() >> 8);
  Receive(damaged);
  EXPECT_EQ(nullptr, Find(0)) << "a run cut inside its base record creates no actor with uid 0";
}

TEST_F(ActorCreate, RemovingAnUnknownUidStillForgetsItsRequest) {
  // There is no such actor, so this puts the uid in the request queue. The removal has to clear
  // that entry and report true even though it finds nobody to remove.
  net->m_pGameNet->FindActorOrRequest(0x777, kFloor, true);
  ASSERT_TRUE(net->m_pGameNet->IsQueued(0x777));
  EXPECT_TRUE(RemoveActorCl(0x777, nullptr, 0));
  EXPECT_FALSE(net->m_pGameNet->IsQueued(0x777));
}

}  // namespace
