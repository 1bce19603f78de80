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
  // How often the log holds the text; ends the log's capture.
  size_t CountInLog(const std::string& needle) {
    const std::string text = log.Text();
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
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
  Receive(leave(kOwn));
  EXPECT_EQ(manager->Find(kOwn), own) << "the own actor leaves only with the field";
  EXPECT_EQ(own->m_nRemoveCount, 0);
}

// The leave and hide forms of 59 carry no record run: a message of just
// their 32 bytes is whole. The appear form still needs its run.
TEST_F(ActorPresence, LeaveAndHideNeedNoRecordRun) {
  const auto form = [](int16_t shForm, uint64_t id) {
    std::vector<uint8_t> m = zorvtest::ActorAppearMessage(shForm, id, kFloor, {});
    m.resize(32);
    m[3] = 32;
    m[4] = 0;
    return m;
  };
  Receive(form(-96, kOther));
  EXPECT_NE(other->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN, 0u) << "hidden";
  Receive(form(-97, kOther));
  EXPECT_EQ(other->m_nRemoveCount, 60) << "leaving";
  Receive(form(0, 0x906));
  EXPECT_EQ(manager->Find(0x906), nullptr);
  EXPECT_EQ(1u, CountInLog("message 59 of 32 bytes dropped (damaged records)")) << "an appearance without its run";
}

// Id lists of type 63 can name far more actors than any floor holds: each
// id is queued once, and past the queue's bound the rest are dropped with
// one log line instead of hours of requests.
TEST_F(ActorPresence, TheQueueOfActorsToAskForIsBounded) {
  constexpr size_t kLimit = CGameNetClToGs::kQueueLimit;
  std::vector<uint64_t> ids;
  for (uint64_t i = 0; i < 3000; ++i) ids.push_back(0x10000 + i);
  Receive(IdList(kFloor, static_cast<int32_t>(ids.size()), ids));
  Receive(IdList(kFloor, static_cast<int32_t>(ids.size()), ids));
  EXPECT_EQ(context->m_pGameNet->GetQueueLength(), 3000u) << "one entry per id";
  for (uint64_t& id : ids) id += 3000;
  Receive(IdList(kFloor, static_cast<int32_t>(ids.size()), ids));
  for (uint64_t& id : ids) id += 3000;
  Receive(IdList(kFloor, static_cast<int32_t>(ids.size()), ids));
  EXPECT_EQ(context->m_pGameNet->GetQueueLength(), kLimit);
  EXPECT_TRUE(Queued(0x10000 + kLimit - 1));
  EXPECT_FALSE(Queued(0x10000 + kLimit));
  EXPECT_EQ(1u, CountInLog("4096 actors wait to be asked for, actor 11000 dropped"));
}

}  // namespace
