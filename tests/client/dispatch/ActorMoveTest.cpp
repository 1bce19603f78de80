// The server's moves of actors: placing (68), a pose (72), a motion (77), a
// warp (80) and a walk out of sight (60).
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <layer/clock.h>

namespace {

using dispatchtest::OtherActorFixture;
using nettest::WireBytes;

// Each test builds a server message byte by byte, passes it to Receive and then reads the actors
// other and own for what changed. The fields must add up to the size given in Head, which includes
// a 12-byte header: a pose is 12 + 8 + 4 * 4 + 2 * 2 + 1 + 3 = 44. Within a test the messages act
// on the same actors, so later expectations build on the state that earlier messages left.
class ActorMove : public OtherActorFixture {
 protected:
  // The u16 after the motion is fixed at 2, which is the value the test later finds in
  // m_ushMotionArg.
  static std::vector<uint8_t> Pose(uint64_t uid, int32_t x, int32_t y, uint32_t dir, int16_t motion,
                                   uint8_t force) {
    return WireBytes()
        .Head(0, 72, 44)
        .U64(uid)
        .U32(kFloor)
        .U32(x)
        .U32(y)
        .U32(dir)
        .U16(motion)
        .U16(2)
        .U8(force)
        .Zeros(3)
        .bytes;
  }
};

TEST_F(ActorMove, PlacingSetsTheCellAndTheDirectionWhenItsByteSaysSo) {
  game->m_pMyCharaData->m_dwWalkClick = 1;
  // The order matters: the first case turns the other actor to 5, and the second sends direction 2
  // with its apply byte at 0, so 5 must remain.
  struct Case {
    uint64_t uid;
    int16_t x, y;
    int8_t dir;
    uint8_t applies;
    int32_t expectDir;
  } cases[] = {{kOther, 24, 26, 5, 1, 5}, {kOther, 12, 14, 2, 0, 5}, {kOwn, 8, 6, 7, 1, 7}};
  for (const Case& c : cases) {
    CActorCl* actor = c.uid == kOwn ? own : other;
    // Starts from a value other than 1, so the check below proves that the placing itself resets
    // the mode.
    actor->m_nSpeedMode = 2;
    Receive(WireBytes()
                .Head(0, 68, 32)
                .U64(c.uid)
                .U32(kFloor)
                .U16(c.x)
                .U16(c.y)
                .U8(c.dir)
                .U8(c.applies)
                .Zeros(2)
                .bytes);
    EXPECT_EQ(actor->m_nCellX, c.x);
    EXPECT_EQ(actor->m_nCellY, c.y);
    EXPECT_EQ(actor->GetDir(), c.expectDir);
    EXPECT_EQ(actor->m_nSpeedMode, 1);
    EXPECT_FALSE(actor->GetMover()->IsMoving());
  }
  EXPECT_EQ(game->m_pMyCharaData->m_dwWalkClick, 0u) << "the own actor's walk click is cleared";
}

TEST_F(ActorMove, APoseMovesOthersAndTheOwnActorOnlyWhenForced) {
  Receive(Pose(kOther, 30, 32, 4, 12, 0));
  EXPECT_EQ(other->m_nCellX, 30);
  EXPECT_EQ(other->m_nMotion, 12);
  EXPECT_EQ(other->m_ushMotionArg, 2);
  EXPECT_EQ(other->GetDir(), 4);
  // The same pose as before, but for the own actor, which stands at column 10 and must stay there
  // until the force byte is 1.
  Receive(Pose(kOwn, 30, 32, 4, 12, 0));
  EXPECT_EQ(own->m_nCellX, 10) << "the own actor outside battle, not forced";
  Receive(Pose(kOwn, 30, 32, 4, 12, 1));
  EXPECT_EQ(own->m_nCellX, 30);
  EXPECT_EQ(own->m_nMotion, 12);
}

TEST_F(ActorMove, AMotionResetsItsVariant) {
  // The message has no field for the argument, so the 0 expected below can only come from the
  // handler clearing this 5.
  other->SetMotionArg(5, 9, true);
  Receive(WireBytes().Head(0, 77, 28).U64(kOther).U32(kFloor).U16(40).Zeros(2).bytes);
  EXPECT_EQ(other->m_nMotion, 40);
  EXPECT_EQ(other->m_ushMotionArg, 0);
}

TEST_F(ActorMove, AWarpPlacesTheActorAndAsksForARefreshOnlyForTheOwnOne) {
  // Here the floor comes before the id. After x and y follow the motion 7, a 1, the zone and the
  // direction byte 6.
  auto warp = [](uint64_t uid, int16_t x, int16_t zone) {
    return WireBytes()
        .Head(0, 80, 44)
        .U32(kFloor)
        .U64(uid)
        .Zeros(8)
        .U16(x)
        .U16(18)
        .U16(7)
        .U16(1)
        .U16(zone)
        .U8(6)
        .Zeros(1)
        .bytes;
  };
  // An actor around that the server has not spoken of for long: the refresh request has an id to ask for.
  layer::UseTestClock(true);
  layer::SetTestClock(1000000);
  play.m_Around = {{0x300, 0, 0}};
  t_OwnFieldView& view = game->m_pMyCharaData->m_FieldView;
  // An uneven offset and a zoom other than 1.0 make both effects visible: the centre becomes the
  // actor's world position plus (5, -3), and the zoom returns to 1.0.
  view.m_CentreOffset = {5.0f, -3.0f};
  view.m_fZoom = 1.6f;
  Receive(warp(kOther, 26, 3));
  EXPECT_EQ(other->m_oZone, std::optional<int16_t>(3));
  EXPECT_EQ(view.m_ViewCentre.x, other->m_fWorldX + 5.0f) << "the view is put on any warped actor";
  EXPECT_EQ(view.m_ViewCentre.y, other->m_fWorldY - 3.0f);
  EXPECT_EQ(view.m_fZoom, 1.0f);
  EXPECT_EQ(other->m_nCellX, 26);
  EXPECT_EQ(other->m_nCellY, 18);
  EXPECT_EQ(other->GetDir(), 6);
  EXPECT_EQ(other->m_nMotion, 7);
  EXPECT_TRUE(Sent(62).empty()) << "another player's warp";
  Receive(warp(kOwn, 4, 5));
  EXPECT_EQ(own->m_nCellX, 4);
  EXPECT_EQ(own->m_oZone, std::optional<int16_t>(5));
  EXPECT_EQ(other->m_oZone, std::optional<int16_t>(3));
  EXPECT_EQ(view.m_ViewCentre.x, own->m_fWorldX + 5.0f);
  // One request in all after two warps, so the own warp sent it.
  EXPECT_EQ(Sent(62).size(), 1u);
  // The clock switch is not part of the fixture, so it is turned off here to keep later tests off
  // the fixed time.
  layer::UseTestClock(false);
}

TEST_F(ActorMove, AWalkOutOfSightEndsInRemoval) {
  auto moveTo = [](int32_t x, int32_t y) {
    return WireBytes().Head(0, 60, 36).U64(kOther).U32(kFloor).U32(x).U32(y).U32(2).bytes;
  };
  Receive(moveTo(20, 20));
  EXPECT_EQ(other->m_nRemoveCount, 60) << "already on the destination: the fade-out";
  // Clears the count left by the first message, so the 600 below comes from the second one.
  other->m_nRemoveCount = 0;
  // Four columns from where the actor stands, so it has to walk: the removal is tied to its
  // arrival and the count is 600 instead of 60.
  Receive(moveTo(24, 20));
  EXPECT_TRUE(other->GetMover()->IsMoving());
  EXPECT_EQ(other->m_byRemoveOnArrival, 1);
  EXPECT_EQ(other->m_nRemoveCount, 600);
}

}  // namespace
