// The loopback game server's standing townsfolk (shopkeeper, banker, pedlar,
// growth creator) are heard of again every ten seconds: message 64 addressed
// to the own character (12) on its floor (20) with a show record 149 per
// standing uid. Without it a client fades a near actor out once it stood
// still unheard for 30 s, and the town's screenshots found nobody to click.
#include <gtest/gtest.h>

#include "../dispatch/DispatchFixture.h"
#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFloorCl.h"
#include "loopback/StandingPresence.h"
#include "net/WireBytes.h"

#include <win32.h>

#include <cstdint>
#include <vector>

namespace {

using loopback::StandingPresence;
using nettest::WireBytes;

constexpr uint64_t kOwnId = 0xC0FFEE, kKeeper = 0x3000000101ull, kBanker = 0x3000000102ull;
constexpr uint32_t kGameFloor = 7;

std::vector<uint8_t> Appear(uint64_t uid) {
  zorvtest::t_ActorBase base;
  base.uid = uid;
  base.name = u"店";
  return zorvtest::ActorAppearMessage(0, uid, kGameFloor, {zorvtest::ActorBaseRecord(base)});
}

TEST(StandingPresence, EveryPeriodOneShowRecordPerStandingUid) {
  StandingPresence presence;
  for (uint64_t uid : {kKeeper, kBanker, kKeeper}) EXPECT_EQ(presence.Note(Appear(uid)), Appear(uid));
  WireBytes m;
  m.Head(0, 64, 52).U64(kOwnId).U32(kGameFloor);
  m.U16(149).U16(3).U64(kKeeper);
  m.U16(149).U16(3).U64(kBanker);
  m.U16(0).U16(0);
  // The clock starts with the first call; the records come a period later, and again a period after that.
  const struct {
    uint32_t now;
    bool sent;
  } kCalls[] = {{5000, false},  {14999, false}, {15000, true}, {15001, false},
                {24999, false}, {25000, true},  {25001, false}};
  for (const auto& call : kCalls) {
    const std::vector<uint8_t> sent = presence.Due(call.now, kOwnId, kGameFloor);
    if (call.sent)
      EXPECT_EQ(sent, m.bytes) << call.now;
    else
      EXPECT_TRUE(sent.empty()) << call.now;
  }
}

TEST(StandingPresence, NobodyStandingSendsNothing) {
  StandingPresence presence;
  presence.Note({0, 59, 0});  // too short to name anybody
  for (uint32_t now : {0u, StandingPresence::kPeriodMs, 3 * StandingPresence::kPeriodMs})
    EXPECT_TRUE(presence.Due(now, kOwnId, kGameFloor).empty()) << now;
}

// The client's side: a townsman that stood unheard for 30 s is faded out by
// the actor list; the show record brings it back and restarts its silence.
class StandingPresenceInClient : public dispatchtest::DispatchFixture {};

TEST_F(StandingPresenceInClient, AStandingTownsmanHeardOfAgainShowsAgain) {
  CActorCl* keeper = MakeActor(kOther, 12, 10);
  ASSERT_NE(keeper, nullptr);
  keeper->SetHeardTime(3, timeGetTime() - 31000);
  floor->m_pActorList->Update();
  ASSERT_NE(0u, keeper->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) << "silent for 30 s: faded out";
  StandingPresence presence;
  presence.Note(zorvtest::ActorAppearMessage(0, kOther, kFloor, {}));
  presence.Due(0, kOwn, kFloor);
  Receive(presence.Due(StandingPresence::kPeriodMs, kOwn, kFloor));
  EXPECT_EQ(0u, keeper->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN);
  EXPECT_FLOAT_EQ(1.0f, keeper->m_fFadeTarget);
  floor->m_pActorList->Update();
  EXPECT_EQ(0u, keeper->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) << "heard of just now";
}

}  // namespace
