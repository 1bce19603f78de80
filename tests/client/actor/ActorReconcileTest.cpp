/*
 * Checks how an actor that walks on the client is brought into line with what the server reports.
 * A test optionally starts a walk on the actor, feeds in a status message or a position list, and
 * then reads the actor's position and its mover's goal, speed and speed marks. Depending on
 * distance and record the actor jumps, hurries, takes a new goal or simply walks on. Most checks
 * run before any frame passes, so a changed position there comes from the message alone.
 */
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CRouteMover.h"
#include "t_ActorCreateInfo.h"

#include <cmath>

namespace {

using zorvtest::ActorRecordBytes;
using zorvtest::ActorStatusMessage;

constexpr uint64_t kUid = 0x42;

class ActorReconcile : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked before the list and map are used.
    if (HasFatalFailure()) return;
    MakeOwn(40, 60);
    t_ActorCreateInfo info;
    info.m_qwUid = kUid;
    info.m_dwKind = 2;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = 4;
    info.m_nCellY = 40;
    info.m_nMotion = 1;
    actor = list.Create(info);
    ASSERT_NE(nullptr, actor);
  }
  // One cell along x is 32 units, so cells 4 and 10 on the same row lie 192 units apart.
  qvk::CNVec2 At(int32_t x, int32_t y) const { return map->LatticeToWorld(POINT{x, y}); }
  // Starts a straight walk along row 40 without asking for a route. The speed goes to both the
  // actor and its mover, because a catch-up raises only the mover's speed and the tests tell the
  // two apart.
  void Walk(int32_t toX, float speed) {
    actor->m_fMoveSpeed = speed;
    CWorldPath path;
    path.m_Points = {actor->GetWorldPos(), At(toX, 40)};
    path.m_Start = path.m_Points.front();
    path.m_Goal = path.m_Points.back();
    path.ComputeLength();
    actor->GetMover()->SetPath(path);
    actor->GetMover()->SetSpeed(speed);
  }
  void Send(const ActorRecordBytes& record) { Receive(ActorStatusMessage(kOwnUid, kFloor, {record})); }
  // Record 153 with the cell (bit 2) and a direction (bit 3).
  static ActorRecordBytes CellRecord(int16_t x, int16_t y, int8_t dir) {
    // Mask 0xC is bits 2 and 3. The cell takes five bytes from offset 16, two coordinates and one
    // more byte, so the direction follows at 21.
    ActorRecordBytes r(153, 24);
    r.U64(4, kUid).U32(12, 0xC).U16(16, static_cast<uint16_t>(x)).U16(18, static_cast<uint16_t>(y)).U8(20, 0);
    r.U8(21, static_cast<uint8_t>(dir));
    return r;
  }

  CActorCl* actor = nullptr;
};

// The limit grows with the walking speed: at 0.5 an offset of 134 units is left alone and 135
// makes the actor jump, while at 1.0 the change comes between 179 and 180.
TEST_F(ActorReconcile, AWalkerJumpsToTheServerPositionOnlyBeyondItsLimit) {
  struct Case {
    float speed, offset;
    bool jumps;
  } cases[] = {
      {0.5f, 134.0f, false},
      {0.5f, 135.0f, true},
      {1.0f, 179.0f, false},
      {1.0f, 180.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.offset << " units off");
    // The previous case leaves the actor walking and perhaps moved, so each case starts again from
    // a standstill at cell 4.
    actor->SetCellPos(POINT{4, 40});
    actor->StopAndResync();
    Walk(70, c.speed);
    const qvk::CNVec2 p = actor->GetWorldPos();
    const qvk::CNVec2 server{p.x + c.offset, p.y};
    Send(zorvtest::PositionRecord(kUid, server.x, server.y, 30, 40));
    EXPECT_EQ(c.jumps ? server.x : p.x, actor->m_fWorldX);
    ASSERT_TRUE(actor->IsMoving());
    EXPECT_EQ(At(70, 40).x, actor->GetMover()->GetGoal().x) << "the walk goes on to where it went";
    if (c.jumps) {
      EXPECT_EQ(c.speed, actor->GetMover()->GetSpeed());
      const CWorldPath& path = actor->GetMover()->GetPath();
      // After a jump the path is rebuilt through the goal cell the record names, 30, before going
      // on to the actor's old goal, 70.
      EXPECT_TRUE(std::any_of(path.m_Points.begin(), path.m_Points.end(), [&](const qvk::CNVec2& q) {
        return q.x == At(30, 40).x;
      })) << "by way of the server's goal cell";
    }
  }
}

TEST_F(ActorReconcile, ACatchUpWalksFasterForSixtyFramesThenAtItsOwnSpeed) {
  actor->m_fMoveSpeed = 0.5f;
  const qvk::CNVec2 start = actor->GetWorldPos();
  Send(CellRecord(10, 40, 6));
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(1, actor->m_nRouteResult);
  // 192 units at 1.5 a frame come within 15 units of the cell after 118
  // frames: cut to 60, which at speed 0.5 cover 90 units, so speed 1.0.
  EXPECT_FLOAT_EQ(1.0f, actor->GetMover()->GetSpeed());
  ASSERT_EQ(1u, actor->GetMover()->GetSpeedMarks().size());
  const t_SpeedMark& mark = actor->GetMover()->GetSpeedMarks().front();
  EXPECT_FLOAT_EQ(start.x + 90.0f, mark.x);
  EXPECT_FLOAT_EQ(0.5f, mark.fSpeed);
  EXPECT_EQ(1, actor->m_byPendingA);
  EXPECT_EQ(6, actor->m_nPendingA) << "the direction waits for the arrival";
  Frames(20);
  EXPECT_FLOAT_EQ(1.0f, actor->GetMover()->GetSpeed()) << "60 units on, short of the mark";
  EXPECT_FLOAT_EQ(start.x + 60.0f, actor->m_fWorldX);
  // At 3 units a frame the mark 90 units on is reached after 30 frames, so 40 frames lie past it.
  Frames(20);
  EXPECT_FLOAT_EQ(0.5f, actor->GetMover()->GetSpeed()) << "past the mark";
  // The last 102 units at 1.5 a frame take 68 frames, so 200 are enough to arrive and apply the
  // waiting direction.
  Frames(200);
  EXPECT_EQ(At(10, 40).x, actor->m_fWorldX);
  EXPECT_EQ(6, actor->GetDir());
}

TEST_F(ActorReconcile, ACatchUpWithinSixtyFramesKeepsTheSpeedAndALongOneJumps) {
  actor->m_fMoveSpeed = 1.0f;
  // Four cells are 128 units. Less the 15 units of tolerance that is 113, or 38 frames at 3 units
  // each, which is within 60 and needs no extra speed.
  Send(CellRecord(8, 40, 2));
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_FLOAT_EQ(1.0f, actor->GetMover()->GetSpeed()) << "128 units are 38 frames at 3";
  EXPECT_TRUE(actor->GetMover()->GetSpeedMarks().empty());

  // No frame has run, so the actor still stands at cell 4. The 74 cells to go are 2368 units, some
  // 785 frames. Being placed at once, it also turns at once instead of keeping the direction for
  // later.
  Send(CellRecord(78, 40, 2));
  EXPECT_FALSE(actor->IsMoving()) << "over 180 frames: placed at once";
  EXPECT_EQ(At(78, 40).x, actor->m_fWorldX);
  EXPECT_EQ(2, actor->GetDir());
}

TEST_F(ActorReconcile, AWalkerAlreadyHeadingForTheCellOnlyKeepsTheDirectionForLater) {
  Walk(78, 1.0f);
  Send(CellRecord(78, 40, 3));
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(At(78, 40).x, actor->GetMover()->GetGoal().x);
  EXPECT_EQ(1, actor->m_byPendingA);
  EXPECT_EQ(3, actor->m_nPendingA);
}

TEST_F(ActorReconcile, TheMoveBlockTakesAZeroSpeedAsAThousandthAndKindFourJumps) {
  const qvk::CNVec2 server = At(20, 40);
  ActorRecordBytes r(153, 44);
  // Mask 0x2 is the move block alone: the server's cell at 20, the goal cell at 24, the speed at
  // 28 and the exact point at 32. Byte 40 ends up in m_byRouteByte and byte 43 is the move kind.
  r.U64(4, kUid).U32(12, 0x2);
  r.U16(20, 20).U16(22, 40).U16(24, 30).U16(26, 40).F32(28, 0.0f).F32(32, server.x).F32(36, server.y);
  r.U8(40, 9).U8(41, 1).U8(42, 0).U8(43, 4);
  Send(r);
  EXPECT_FLOAT_EQ(0.001f, actor->m_fMoveSpeed);
  EXPECT_EQ(2, actor->m_nRouteResult);
  EXPECT_EQ(9, actor->m_byRouteByte);
  EXPECT_EQ(server.x, actor->m_fWorldX) << "move kind 4 puts the actor on the server's point";
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(At(30, 40).x, actor->GetMover()->GetGoal().x);
}

// A server point of (1e30, 1e30) lies beyond any walk: the frames to it
// are counted without leaving the 32-bit range and the catch-up is dropped,
// in a battle too (where a count wrapped to a negative one would raise the
// speed).
TEST_F(ActorReconcile, AServerPointFarOutsideTheMapDropsTheCatchUp) {
  actor->SetBattle(0xB1, 0);
  Walk(60, 1.0f);
  ActorRecordBytes r(153, 44);
  r.U64(4, kUid).U32(12, 0x2);
  // Only the point is out of range. The goal cell (30, 40) and the speed are ordinary, so the old
  // walk to cell 60 must still be replaced by one to cell 30.
  r.U16(20, 20).U16(22, 40).U16(24, 30).U16(26, 40).F32(28, 1.0f).F32(32, 1e30f).F32(36, 1e30f);
  r.U8(40, 0).U8(41, 1).U8(42, 0).U8(43, 1);
  Send(r);
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(At(30, 40).x, actor->GetMover()->GetGoal().x);
  EXPECT_EQ(1.0f, actor->GetMover()->GetSpeed()) << "no catch-up speed";
  EXPECT_TRUE(actor->GetMover()->GetSpeedMarks().empty());
}

TEST_F(ActorReconcile, ThePositionListPlacesKnownActorsAndKeepsWalkersOnTheirWay) {
  t_ActorCreateInfo info;
  info.m_qwUid = kUid + 1;
  info.m_dwKind = 2;
  info.m_dwFloorId = kFloor;
  info.m_nCellX = 10;
  info.m_nCellY = 20;
  CActorCl* idle = list.Create(info);
  ASSERT_NE(nullptr, idle);
  Walk(60, 1.0f);
  const qvk::CNVec2 a = At(14, 24), b = At(20, 44);
  // The unknown uid sits between two known ones, so skipping it must not end the list or shift the
  // entry after it.
  Receive(zorvtest::PositionListMessage(kOwnUid, kFloor,
                                        {{kUid + 1, a.x, a.y}, {0x999, 5, 5}, {kUid, b.x, b.y}}));
  EXPECT_EQ(a.x, idle->m_fWorldX);
  EXPECT_EQ(a.y, idle->m_fWorldY);
  EXPECT_EQ(14, idle->m_nCellX);
  EXPECT_FALSE(idle->IsMoving());
  EXPECT_EQ(b.x, actor->m_fWorldX);
  ASSERT_TRUE(actor->IsMoving());
  EXPECT_EQ(At(60, 40).x, actor->GetMover()->GetGoal().x);

  std::vector<uint8_t> message = zorvtest::PositionListMessage(kOwnUid, kFloor, {{kUid + 1, b.x, b.y}});
  // Byte 24 holds the entry count. The message carries one entry but now claims 200, and even that
  // one must not be applied.
  message[24] = 200;
  Receive(message);
  EXPECT_EQ(a.x, idle->m_fWorldX) << "a count beyond the message drops it whole";
}

}  // namespace
