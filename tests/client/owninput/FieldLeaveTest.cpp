// The game-server receive context across floors: leaving the field forgets
// the actors asked for and the ids blocked there, so that on the next floor
// a character blocked on the last one appears and one asked for is asked
// again at once; the next floor's first data forgets the asked ones too.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CTaskPlayMainFirstData.h"
#include "OwnInputFixture.h"
#include "PlayMainMode.h"

#include <Gam_CNTaskSys.h>

namespace {

using owninput::OwnInputFixture;

constexpr uint64_t kAsked = 0x777;
constexpr uint64_t kBlocked = 0x888;

class FieldLeave : public OwnInputFixture {
 protected:
  CGameNetClToGs& Receive() { return *GetNetContext()->m_pGameNet; }
  // Asked for as a message names it; true when it was queued.
  bool Ask(uint64_t id) {
    Receive().FindActorOrRequest(id, kFloor, true);
    return Receive().IsQueued(id);
  }
  void LeaveForNextFloor() {
    data->m_dwZoneChange = 1;
    LeavePlayMain(game->m_pTaskSys);
    // The floors went with the field.
    own = nullptr;
    list = nullptr;
    floor = nullptr;
  }
};

TEST_F(FieldLeave, LeavingTheFieldForgetsTheActorsAskedForAndBlocked) {
  ASSERT_TRUE(Ask(kAsked));
  Receive().BlockId(kBlocked);
  LeaveForNextFloor();
  EXPECT_FALSE(Receive().IsBlocked(kBlocked));
  EXPECT_FALSE(Receive().IsQueued(kAsked));
  EXPECT_EQ(Receive().GetQueueLength(), 0u);
}

TEST_F(FieldLeave, TheFirstDataForgetsTheActorsAskedForButNotTheBlocked) {
  ASSERT_TRUE(Ask(kAsked));
  Receive().FrameStep();  // asked: within 5,000 ms not again
  ASSERT_FALSE(Ask(kAsked));
  Receive().BlockId(kBlocked);
  {
    CTaskPlayMainFirstData task(nullptr);
    task.Init();
    EXPECT_EQ(game->m_dwErrorCode, 0) << "the request went out";
  }
  EXPECT_TRUE(Ask(kAsked)) << "asked again at once";
  EXPECT_TRUE(Receive().IsBlocked(kBlocked));
}

// Going into a battle keeps the floor and its actors; the own character
// starts it with no target and no walk the field's mouse still held.
TEST_F(FieldLeave, LeavingForABattleKeepsTheFieldAndClearsTheTargetAndTheHeldWalk) {
  data->m_dwBattleState = 1;
  own->m_qwTargetUid = 0x200;
  data->m_byWalkHeld = 1;
  data->m_dwWalkClick = 1;
  LeavePlayMain(game->m_pTaskSys);
  ASSERT_EQ(manager->GetOwnActor(), own) << "the actors stay for the battle";
  EXPECT_EQ(own->m_qwTargetUid, 0u);
  EXPECT_EQ(data->m_byWalkHeld, 0);
  EXPECT_EQ(data->m_dwWalkClick, 0u);
  EXPECT_EQ(data->m_dwBattleState, 0u);
}

}  // namespace
