// What the presence messages do to the actors of the own floor: id lists
// (63) and the known-actor notice (363) ask for every actor the client does
// not know, the server flag (65) is set or cleared, and in the battle mode
// a leaving actor other than the own actor's partner goes at once (59, -97).
#include <gtest/gtest.h>

#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>

namespace {

using dispatchtest::OtherActorFixture;
using nettest::WireBytes;

class ActorPresence : public OtherActorFixture {
 protected:
  static std::vector<uint8_t> IdList(uint32_t floorId, int32_t count, const std::vector<uint64_t>& ids) {
    WireBytes m;
    m.Head(0, 63, static_cast<uint16_t>(32 + 8 * ids.size())).Zeros(12).U32(floorId).U32(static_cast<uint32_t>(count));
    for (uint64_t id : ids) m.U64(id);
    return m.bytes;
  }
  bool Queued(uint64_t id) const { return context->m_pGameNet->IsQueued(id); }
};

TEST_F(ActorPresence, AnIdListAsksForEveryUnknownIdOfTheOwnFloor) {
  Receive(IdList(kFloor, 3, {0x901, kOther, 0x902}));
  EXPECT_TRUE(Queued(0x901));
  EXPECT_TRUE(Queued(0x902));
  EXPECT_FALSE(Queued(kOther)) << "known";
  EXPECT_EQ(context->m_pGameNet->GetQueueLength(), 2u);
  struct Case {
    const char* what;
    uint32_t floorId;
    int32_t count;
  } nothing[] = {{"count 0", kFloor, 0}, {"a negative count", kFloor, -1}, {"another floor", kFloor + 1, 1}};
  for (const Case& c : nothing) {
    Receive(IdList(c.floorId, c.count, {0x903}));
    EXPECT_FALSE(Queued(0x903)) << c.what;
  }
}

TEST_F(ActorPresence, AKnownActorNoticeAsksOnlyForAnUnknownActor) {
  const auto known = [](uint64_t id) { return WireBytes().Head(0, 363, 32).Zeros(8).U64(id).U32(kFloor).bytes; };
  Receive(known(kOther));
  EXPECT_EQ(context->m_pGameNet->GetQueueLength(), 0u);
  Receive(known(0x904));
  EXPECT_TRUE(Queued(0x904));
}

TEST_F(ActorPresence, TheServerFlagFollowsItsByte) {
  const auto flag = [](uint64_t id, uint8_t value) {
    return WireBytes().Head(0, 65, 28).U64(id).U32(kFloor).U8(value).Zeros(3).bytes;
  };
  Receive(flag(kOther, 7));
  EXPECT_EQ(other->m_byServerFlagByte, 1);
  Receive(flag(kOther, 0));
  EXPECT_EQ(other->m_byServerFlagByte, 0);
  Receive(flag(0x905, 1));
  EXPECT_TRUE(Queued(0x905));
}

TEST_F(ActorPresence, InTheBattleModeALeavingActorGoesAtOnceUnlessItIsTheOwnPartner) {
  constexpr uint64_t kPartner = 0x300;
  ASSERT_NE(MakeActor(kPartner, 24, 20), nullptr);
  own->SetBattle(0xB1, kPartner);
  qvk::CNTaskSys& tasks = *game->m_pTaskSys;
  if (tasks.GetTaskCtrl() == nullptr) {
    ASSERT_TRUE(tasks.SetTaskCtrl(1, new qvk::CNTaskCtrl));
  }
  const auto none = [](qvk::CNTaskSys*) {};
  ASSERT_TRUE(tasks.RequestMode(10, none, none, nullptr, false));
  tasks.Exec(qvk::t_NTaskFrameInfo{});
  ASSERT_EQ(tasks.GetTaskCtrl()->GetMode(), 10u);
  const auto leave = [](uint64_t id) { return zorvtest::ActorAppearMessage(-97, id, kFloor, {}); };
  Receive(leave(kOther));
  EXPECT_EQ(manager->Find(kOther), nullptr) << "removed at once";
  Receive(leave(kPartner));
  CActorCl* partner = manager->Find(kPartner);
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->m_nRemoveCount, 60) << "the partner fades out";
}

}  // namespace
