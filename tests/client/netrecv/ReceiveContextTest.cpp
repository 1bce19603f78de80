/*
 * Checks how CGameNetClToGs reacts when a message names an actor the client does not know: it
 * queues one request of type 61 and remembers that it asked. FindActorOrRequest either finds the
 * actor or queues its id, and the frame calls send the queue out at a limited rate. The tests read
 * the result from the loopback game server's log, with time moved by the test clock. The blocked
 * ids are a separate list with its own reset.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Net_LeBytes.h>

#include "CGameNetClToGs.h"
#include "NetContextFixture.h"

namespace {

using zorvtest::ActorOf;

constexpr uint32_t kFloor = 7;

class ReceiveContext : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    hooks.m_Own.m_dwFloorId = kFloor;
    // Id 0x10 is the one actor the hooks can find; the other ids used here count as unknown.
    hooks.m_Known = {{0x10, u"known"}};
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    // Taken after the base set-up, which provides the context it belongs to.
    net = context->m_pGameNet;
  }
  void TearDown() override {
    layer::UseTestClock(false);
    NetContextFixture::TearDown();
  }
  // The actors asked for with type 61 so far, in order.
  std::vector<uint64_t> Asked() const {
    // In a request of type 61 the own id stands at 12 and the id asked for at 20.
    std::vector<uint64_t> ids;
    for (const auto& message : GameMessages(61)) ids.push_back(qvk::NGetLE64(message.data() + 20));
    return ids;
  }
  // Frames over a span of the test clock, in steps of 10 ms.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      layer::AdvanceTestClock(10);
      Frame();
    }
    // The clock has reached its end by now; the extra rounds let messages already sent arrive in
    // the server's log.
    Settle(5);
  }

  CGameNetClToGs* net = nullptr;
};

TEST_F(ReceiveContext, AMessageForAnotherFloorOrWithoutIdsIsDroppedWithoutRequest) {
  EXPECT_EQ(ActorOf(0x10), net->FindActorOrRequest(0x10, kFloor, true));
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x10, kFloor + 1, true)) << "a floor the player has left";
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x20, kFloor + 1, true));
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0, kFloor, true));
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x20, 0, true));
  hooks.m_bHasOwn = false;
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x10, kFloor, true)) << "no own actor";
  hooks.m_bHasOwn = true;
  // With false as the last argument a miss is reported but not queued.
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x20, kFloor, false));
  EXPECT_EQ(0u, net->GetQueueLength()) << "nothing queued for any of them";
  Run(1000);
  EXPECT_TRUE(Asked().empty());
}

TEST_F(ReceiveContext, AnUnknownActorIsAskedForOnceWithin5000Ms) {
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x20, kFloor, true));
  EXPECT_EQ(nullptr, net->FindActorOrRequest(0x20, kFloor, true));
  EXPECT_EQ(1u, net->GetQueueLength());
  Run(1000);
  EXPECT_EQ(std::vector<uint64_t>{0x20}, Asked());
  // This miss comes 1000 ms after the first and must not restart the waiting time. The next one
  // comes at 1000 + 3000 + 1000 = 5000 ms and is asked for again, which a restart would have
  // prevented.
  net->FindActorOrRequest(0x20, kFloor, true);
  Run(3000);
  EXPECT_EQ(std::vector<uint64_t>{0x20}, Asked()) << "asked 4,000 ms ago: not again";
  layer::AdvanceTestClock(1000);
  net->FindActorOrRequest(0x20, kFloor, true);
  Run(500);
  EXPECT_EQ((std::vector<uint64_t>{0x20, 0x20}), Asked()) << "5,000 ms later a miss asks again";
}

TEST_F(ReceiveContext, RequestsLeave200MsApartInTheOrderOfTheFirstMisses) {
  // The second miss of 0x32 adds nothing and does not move it behind 0x33, so three ids are
  // queued.
  for (uint64_t id : {0x31, 0x32, 0x33, 0x32}) net->FindActorOrRequest(id, kFloor, true);
  EXPECT_EQ(3u, net->GetQueueLength());
  // The checks fall at 190, 390 and 590 ms, so with 200 ms between requests each span adds exactly
  // one.
  Run(190);
  EXPECT_EQ(std::vector<uint64_t>{0x31}, Asked()) << "one per frame call at most";
  Run(200);
  EXPECT_EQ((std::vector<uint64_t>{0x31, 0x32}), Asked());
  Run(200);
  EXPECT_EQ((std::vector<uint64_t>{0x31, 0x32, 0x33}), Asked());
  EXPECT_EQ(0u, net->GetQueueLength());
}

TEST_F(ReceiveContext, AnActorThatArrivesLeavesTheQueueAndTheMemory) {
  net->FindActorOrRequest(0x41, kFloor, true);
  net->FindActorOrRequest(0x42, kFloor, true);
  // Takes the id out of the queue and also drops the memory of the request, so the later miss is
  // not held back by the 5000 ms.
  net->ForgetActor(0x41);
  EXPECT_FALSE(net->IsQueued(0x41));
  Run(1000);
  EXPECT_EQ(std::vector<uint64_t>{0x42}, Asked());
  net->FindActorOrRequest(0x41, kFloor, true);
  EXPECT_TRUE(net->IsQueued(0x41)) << "forgotten, so a new miss asks at once";
  net->ResetRequests();
  EXPECT_EQ(0u, net->GetQueueLength());
  // 0x42 was asked for less than 5000 ms ago, so without the reset this miss would not be queued.
  net->FindActorOrRequest(0x42, kFloor, true);
  EXPECT_TRUE(net->IsQueued(0x42)) << "the reset forgot when it was asked";
}

TEST_F(ReceiveContext, BlockedIds) {
  EXPECT_FALSE(net->IsBlocked(0x50));
  net->BlockId(0x50);
  // Blocking twice is the same as blocking once: a single UnblockId below frees the id.
  net->BlockId(0x50);
  EXPECT_TRUE(net->IsBlocked(0x50));
  net->UnblockId(0x50);
  EXPECT_FALSE(net->IsBlocked(0x50));
  net->BlockId(0x51);
  net->ResetBlocked();
  EXPECT_FALSE(net->IsBlocked(0x51));
}

}  // namespace
