// The roads on which the server makes actors leave: none of them takes the
// own actor away (its countdown would free it in the middle of the list's
// update, which reads it for every later actor), and a state record that
// drops its own addressed actor ends that message's run without reading it
// again.
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "ActorFieldFixture.h"
#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"

namespace {

using zorvtest::ActorAppearMessage;
using zorvtest::ActorBaseRecord;
using zorvtest::ActorStatusMessage;
using zorvtest::StateRecord;
using zorvtest::t_ActorBase;

// After the own actor in uid order, so that the update reaches it later.
constexpr uint64_t kOther = 0x200;
constexpr uint64_t kLater = 0x300;

class ActorLeaveRoads : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (HasFatalFailure()) return;
    own = MakeOwn(20, 40);
    Appear(kOther, 22, 40);
    Appear(kLater, 24, 40);
  }
  void Appear(uint64_t uid, int16_t x, int16_t y) {
    t_ActorBase base;
    base.uid = uid;
    base.cellX = x;
    base.cellY = y;
    Receive(ActorAppearMessage(0, uid, kFloor, {ActorBaseRecord(base)}));
    ASSERT_NE(nullptr, Find(uid));
  }

  CActorCl* own = nullptr;
};

TEST_F(ActorLeaveRoads, NoServerRoadTakesTheOwnActorAway) {
  struct Road {
    const char* what;
    std::vector<uint8_t> message;
  };
  const Road roads[] = {
      {"record 148 naming the own actor once it is 10 s old",
       ActorStatusMessage(kOther, kFloor, {StateRecord(148, kOwnUid)})},
      {"record 151 in a message for another actor", ActorStatusMessage(kOther, kFloor, {StateRecord(151, kOwnUid)})},
      {"message 59's leave form", ActorAppearMessage(-97, kOwnUid, kFloor, {})},
  };
  layer::AdvanceTestClock(10000);
  for (const Road& road : roads) {
    Receive(road.message);
    EXPECT_EQ(0, own->m_nRemoveCount) << road.what;
    // Past the 60 frames a countdown would have run, with actors after the own one.
    Frames(70);
    EXPECT_EQ(own, manager->GetOwnActor()) << road.what;
    EXPECT_EQ(own, Find(kOwnUid)) << road.what;
    EXPECT_NE(nullptr, Find(kLater)) << road.what;
  }
}

TEST_F(ActorLeaveRoads, OtherActorsStillLeaveByTheSameRoads) {
  layer::AdvanceTestClock(10000);
  Receive(ActorStatusMessage(kOwnUid, kFloor, {StateRecord(148, kOther)}));
  Receive(ActorAppearMessage(-97, kLater, kFloor, {}));
  EXPECT_EQ(60, Find(kOther)->m_nRemoveCount);
  EXPECT_EQ(60, Find(kLater)->m_nRemoveCount);
  Frames(60);
  EXPECT_EQ(nullptr, Find(kOther));
  EXPECT_EQ(nullptr, Find(kLater));
  EXPECT_EQ(own, Find(kOwnUid));
}

TEST_F(ActorLeaveRoads, ARecordThatDropsItsLeavingAddressedActorEndsTheRun) {
  for (const uint16_t id : {uint16_t{148}, uint16_t{149}}) {
    Receive(ActorAppearMessage(-97, kOther, kFloor, {}));
    ASSERT_EQ(60, Find(kOther)->m_nRemoveCount) << id;
    // The record removes its own addressed actor; the record after it has nobody to address.
    Receive(ActorStatusMessage(kOther, kFloor, {StateRecord(id, kOther), StateRecord(150, kLater)}));
    EXPECT_EQ(nullptr, Find(kOther)) << id;
    EXPECT_TRUE(net->m_pGameNet->IsQueued(kOther)) << id << ": asked for again";
    EXPECT_EQ(0u, Find(kLater)->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) << id;
    Appear(kOther, 22, 40);
  }
  Receive(ActorAppearMessage(-97, kOther, kFloor, {}));
  Receive(ActorStatusMessage(kOther, kFloor, {zorvtest::PositionRecord(kOther, 700.0f, 640.0f, 22, 40)}));
  EXPECT_EQ(nullptr, Find(kOther)) << "record 152";
}

}  // namespace
