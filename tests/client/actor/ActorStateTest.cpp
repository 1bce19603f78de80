/*
 * Checks how each kind of server status record changes an actor: renew, show, hide, leave,
 * position and update. The fixture makes the own actor, which most messages are addressed to, and
 * brings in a second one through an appear message. Tests then send records and read the actor's
 * fields, along with the net object's sets of queued and blocked uids. Time moves only when a test
 * advances the clock, so ages and heard times can be checked to the millisecond.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "ActorFieldFixture.h"
#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CRouteMover.h"

namespace {

using zorvtest::ActorBaseRecord;
using zorvtest::ActorRecordBytes;
using zorvtest::ActorStatusMessage;
using zorvtest::StateRecord;
using zorvtest::t_ActorBase;

constexpr uint64_t kUid = 0x42;

class ActorState : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    // An assertion that fails in the base SetUp does not stop this one, so it is checked before
    // anything is created.
    if (HasFatalFailure()) return;
    own = MakeOwn(20, 40);
    t_ActorBase base;
    base.uid = kUid;
    base.cellX = 10;
    base.cellY = 20;
    Receive(zorvtest::ActorAppearMessage(0, kUid, kFloor, {ActorBaseRecord(base)}));
    actor = Find(kUid);
    ASSERT_NE(nullptr, actor);
  }
  // Puts all records into one message addressed to the own actor, so a test can check how they are
  // walked in sequence.
  void Send(const std::vector<ActorRecordBytes>& records) {
    Receive(ActorStatusMessage(kOwnUid, kFloor, records));
  }
  // Tells whether the client has this uid waiting to be asked for from the server.
  bool Queued(uint64_t uid) const { return net->m_pGameNet->IsQueued(uid); }

  CActorCl* own = nullptr;
  CActorCl* actor = nullptr;
};

// Record 148 acts by the actor's state. A young actor is left alone; from 10,000 ms on it starts a
// removal of 60 counts with a fade to 0; one already being removed is dropped at once and its uid
// queued. The uid is not queued while the old copy is still fading.
TEST_F(ActorState, RenewRemovesALeavingCopyAndStartsRemovalOnlyForActorsTenSecondsOld) {
  layer::AdvanceTestClock(9999);
  Send({StateRecord(148, kUid)});
  EXPECT_EQ(0, actor->m_nRemoveCount) << "9,999 ms old";
  layer::AdvanceTestClock(1);
  Send({StateRecord(148, kUid)});
  EXPECT_EQ(60, actor->m_nRemoveCount) << "10,000 ms old";
  EXPECT_EQ(0.0f, actor->m_fFadeTarget);
  EXPECT_FALSE(Queued(kUid));
  Send({StateRecord(148, kUid)});
  EXPECT_EQ(nullptr, Find(kUid)) << "a copy that is leaving goes at once";
  EXPECT_TRUE(Queued(kUid)) << "and is asked for again";
}

TEST_F(ActorState, ShowHideAndLeaveDriveTheFadeAndTheBlockedIds) {
  // Starting at a quarter shows that hiding sets only the target and step: the current value stays
  // 0.25 because no frame runs.
  actor->SetFade(0.25f, 0.25f, 0.0f);
  layer::AdvanceTestClock(500);
  Send({StateRecord(150, kUid)});
  EXPECT_EQ(0.25f, actor->m_fFade);
  EXPECT_EQ(0.0f, actor->m_fFadeTarget);
  // Hiding changes the fade by 1/30 a step, showing by 1/15, so an actor appears twice as fast as
  // it vanishes.
  EXPECT_FLOAT_EQ(1.0f / 30.0f, actor->m_fFadeStep);
  EXPECT_NE(0u, actor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN);
  EXPECT_EQ(1, actor->m_byDistanceHidden);
  // Hide and show both stamp heard time 3 with the current clock, 500 ms and then 1000 ms after
  // the start.
  EXPECT_EQ(kStartMs + 500, actor->GetHeardTime(3));
  layer::AdvanceTestClock(500);
  Send({StateRecord(149, kUid)});
  EXPECT_EQ(1.0f, actor->m_fFadeTarget);
  EXPECT_FLOAT_EQ(1.0f / 15.0f, actor->m_fFadeStep);
  EXPECT_EQ(0u, actor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN);
  EXPECT_EQ(1, actor->m_byDistanceHidden) << "only record 153 clears the hidden byte";
  EXPECT_EQ(kStartMs + 1000, actor->GetHeardTime(3));

  // Neither uid belongs to a known actor. Hide and leave then record the uid as blocked; a later
  // show lifts the block and queues the uid.
  Send({StateRecord(150, 0x77), StateRecord(151, 0x78)});
  EXPECT_TRUE(net->m_pGameNet->IsBlocked(0x77));
  EXPECT_TRUE(net->m_pGameNet->IsBlocked(0x78));
  EXPECT_FALSE(Queued(0x77)) << "hide and leave never ask for an unknown actor";
  Send({StateRecord(149, 0x77)});
  EXPECT_FALSE(net->m_pGameNet->IsBlocked(0x77));
  EXPECT_TRUE(Queued(0x77));

  Send({StateRecord(151, kUid)});
  EXPECT_EQ(60, actor->m_nRemoveCount);
  // A leave for the own actor blocks its uid like any other, but the actor must stay in the
  // manager.
  Send({StateRecord(151, kOwnUid)});
  EXPECT_TRUE(net->m_pGameNet->IsBlocked(kOwnUid)) << "the addressed actor itself";
  EXPECT_NE(nullptr, Find(kOwnUid));
}

TEST_F(ActorState, PositionRecordsSkipHiddenActorsAndUpdatesShowThemAgain) {
  // Sets up by hand what a hide leaves behind once its fade is over: the byte, the display flag
  // and a fade of 0.
  actor->m_byDistanceHidden = 1;
  actor->m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  actor->SetFade(0.0f, 0.0f, 0.0f);
  Send({zorvtest::PositionRecord(kUid, 900.0f, 300.0f, 4, 4)});
  EXPECT_EQ(0.0f, actor->m_fFadeTarget) << "hidden for distance: nothing";
  ActorRecordBytes update(153, 16);
  // An empty mask carries no fields at all, so the record's arrival alone must bring the actor
  // back into view.
  update.U64(4, kUid).U32(12, 0);
  Send({update});
  EXPECT_EQ(1.0f, actor->m_fFadeTarget);
  EXPECT_EQ(0, actor->m_byDistanceHidden);
  EXPECT_EQ(0u, actor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN);
}

TEST_F(ActorState, TheUpdateRecordReadsItsFieldsPackedInMaskOrder) {
  // Bits left out of the mask, such as 0 to 2, 5 and 9, take no room in the record. Each field
  // follows the one before it directly, so a wrong size for one would shift all that come after.
  const uint32_t mask = (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 10) | (1u << 11) |
                        (1u << 12) | (1u << 13) | (1u << 14) | (1u << 15) | (1u << 16) | (1u << 17) |
                        (1u << 20);
  ActorRecordBytes r(153, 16);
  // Advanced by hand by the size of each field. There is no padding: after the one direction byte
  // the motion starts at 17 and the gauge at 21.
  size_t o = 16;
  r.U64(4, kUid).U32(12, mask);
  r.U8(o, 5), o += 1;                                         // 3 direction
  r.U16(o, 16).U16(o + 2, 0x21), o += 4;                      // 4 motion, argument
  // The current value comes first, then the maximum; 250 over 200 must be cut to 200.
  r.U32(o, 250).U32(o + 4, 200), o += 8;                      // 6 gauge A value above its maximum
  r.U32(o, 0x9006), o += 4;                                   // 7 status flags
  r.U32(o, 0x55), o += 4;                                     // 8 second flags
  r.U8(o, 3), o += 1;                                         // 10 first word
  r.U32(o, 0x3636), o += 4;                                   // 11
  r.U32(o, 12), o += 4;                                       // 12 party
  // Holds a value that no check reads, but its four bytes must be passed over for the carry block
  // to start in the right place.
  r.U32(o, 0xFFFFFFFF), o += 4;                               // 13 skipped
  // The carrier's uid comes before the carried one's. This actor is named second, which gives it
  // carry role 2.
  r.U32(o, 1).U64(o + 4, 0x1234).U64(o + 12, kUid), o += 20;  // 14 carry
  // The state byte is signed: 0xFE must be read as -2, not 254.
  r.U64(o, kOwnUid).U8(o + 8, 0xFE), o += 9;                  // 15 follow
  r.U64(o, 0xBB).U64(o + 8, kOwnUid), o += 16;                // 16 battle
  r.Text(o, u"renamed"), o += 64;                             // 17 name
  r.U32(o, 0x10000);                                          // 20 state word
  Send({r});
  // The record asks for direction 5, yet 0 remains. The state word stands last in the bytes but
  // must take effect before the direction does.
  EXPECT_EQ(0, actor->GetDir()) << "the state word of the same record locks the direction first";
  EXPECT_EQ(16, actor->m_nMotion);
  EXPECT_EQ(0x21, actor->m_ushMotionArg);
  EXPECT_EQ(200, actor->GetStatus().m_nGaugeAMax);
  EXPECT_EQ(200, actor->GetStatus().m_nGaugeA) << "kept at the maximum";
  EXPECT_EQ(0x9006u, actor->GetStatusFlags());
  // Motion 16 is shown as it is; the status flags replace the shown motion only once the actor
  // stands, as the next lines check.
  EXPECT_EQ(16, actor->GetShownMotion());
  actor->SetMotionClear(1);
  EXPECT_EQ(6, actor->GetShownMotion()) << "standing with status bits 0x9006 shows motion 6";
  EXPECT_EQ(0x55u, actor->GetStatus().m_dwFlags2);
  EXPECT_EQ(3u, actor->GetStatus().m_dwWord0);
  EXPECT_EQ(0x3636u, actor->m_dwRec36Word);
  EXPECT_EQ(12u, actor->m_dwPartyId);
  EXPECT_EQ(2, actor->GetCarryRole());
  EXPECT_EQ(0x1234u, actor->m_qwCarrier);
  EXPECT_EQ(kOwnUid, actor->m_qwFollowed);
  EXPECT_EQ(-2, actor->m_nFollowState);
  EXPECT_EQ(0xBBu, actor->m_qwBattleId);
  EXPECT_TRUE(actor->IsInBattle());
  EXPECT_EQ(u"renamed", actor->GetNameString());
  EXPECT_EQ(0x10000u, actor->m_dwStateWord);
  actor->SetDir(1, true);
  EXPECT_EQ(1, actor->GetDir()) << "forced";
}

TEST_F(ActorState, AWarpNeedsANewCounterAndADownActorIgnoresItsMoveBlock) {
  const qvk::CNVec2 before = actor->GetWorldPos();
  ActorRecordBytes same(153, 24);
  // Mask 0x5 is bits 0 and 2, a warp counter followed by the cell. The counter 0 equals the one
  // the actor already holds, so the cell (14, 20) must not be taken.
  same.U64(4, kUid).U32(12, 0x5).U16(16, 0).U16(18, 14).U16(20, 20).U8(22, 0);
  Send({same});
  EXPECT_EQ(before.x, actor->m_fWorldX) << "counter unchanged: no warp, and bit 0 stops the walk too";
  EXPECT_FALSE(actor->IsMoving());
  ActorRecordBytes warp(153, 24);
  warp.U64(4, kUid).U32(12, 0x5).U16(16, 9).U16(18, 14).U16(20, 20).U8(22, 0);
  Send({warp});
  EXPECT_EQ(map->LatticeToWorld(POINT{14, 20}).x, actor->m_fWorldX);
  // The new counter is stored, so a repeat of the same record would count as unchanged.
  EXPECT_EQ(9, actor->m_ushRec34Half);

  actor->SetDown(true);
  const qvk::CNVec2 goal = map->LatticeToWorld(POINT{30, 20});
  ActorRecordBytes move(153, 48);
  move.U64(4, kUid).U32(12, 0x2);
  // The server's cell and the goal cell are both (30, 20), and the exact point is that cell's
  // world position, 20 cells from the actor at cell 10 or 16 after the warp to 14.
  move.U16(20, 30).U16(22, 20).U16(24, 30).U16(26, 20).F32(28, 1.0f).F32(32, goal.x).F32(36, goal.y);
  Send({move});
  EXPECT_FALSE(actor->IsMoving()) << "a down actor does not walk";
  EXPECT_EQ(0, actor->m_nRouteResult);
  actor->SetDown(false);
  // The very same record is accepted once the actor is up again, which shows that the down state
  // alone had held it back.
  Send({move});
  EXPECT_EQ(2, actor->m_nRouteResult);
  EXPECT_TRUE(actor->IsMoving());
}

TEST_F(ActorState, RecordsOfOtherKindsAndUnknownAddressedActorsAreSkipped) {
  // Kinds 147 and 154 lie just outside the range of 148 to 153 that the other tests send. They
  // must be stepped over by their size so that the hide record after them is still read.
  ActorRecordBytes odd(147, 12);
  odd.U64(4, kUid);
  ActorRecordBytes odd2(154, 12);
  odd2.U64(4, kUid);
  Send({odd, odd2, StateRecord(150, kUid)});
  EXPECT_EQ(1, actor->m_byDistanceHidden) << "the walk went on past 147 and 154";
  Receive(ActorStatusMessage(0x999, kFloor, {StateRecord(149, kUid)}));
  EXPECT_EQ(1, actor->m_byDistanceHidden);
  EXPECT_TRUE(Queued(0x999)) << "the unknown addressed actor is asked for";
}

}  // namespace
