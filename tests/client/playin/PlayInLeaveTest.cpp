// Leaving play-in ends every task of the mode, the first entry's load task
// (20) among them, and only those: the field's and the resident tasks stay.
// Entering it empties the game context's message list.
#include "PlayInFixture.h"

#include "CGameInterfaceCl.h"
#include "CTaskModeDataPlayIn.h"

#include <Gam_CNBaseGame.h>
#include <Sys_CNAllPurposeDataMap.h>

namespace {

using playintest::PlayInTest;

class IdleTask : public qvk::CNTask {
 public:
  void Exec(const qvk::t_NTaskFrameInfo&) override {}
};

TEST_F(PlayInTest, LeavingPlayInEndsItsTasksAndOnlyThose) {
  StartLoggedIn();
  servers.m_Game.drop = {51};
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayIn; }));
  qvk::CNTaskSys& tasks = *Context()->m_pTaskSys;
  const uint32_t mine[] = {10, 20, 21, 22, 23, 24, 30, 152, 153};
  const uint32_t others[] = {19, 25, 29, 31, 151, 154};
  // Every id of the mode holds a task at the leave, whichever the mode had made by now.
  for (const uint32_t id : mine)
    if (!HasTask(id)) tasks.AddTask(id, new IdleTask, 0);
  for (const uint32_t id : others)
    if (!HasTask(id)) tasks.AddTask(id, new IdleTask, 0);
  PumpFrame();  // the added tasks join the walk
  const bool resident[] = {HasTask(1), HasTask(1000)};
  PlayInMode_Leave(&tasks);
  for (const uint32_t id : mine) EXPECT_FALSE(HasTask(id)) << id;
  for (const uint32_t id : others) EXPECT_TRUE(HasTask(id)) << id;
  EXPECT_EQ(resident[0], HasTask(1));
  EXPECT_EQ(resident[1], HasTask(1000));
  EXPECT_FALSE(Context()->m_pDataMap->IsRegisted(CTaskModeDataPlayIn::kDataId));
  for (const uint32_t id : others) tasks.KillTaskID(id, qvk::CNTask::KILL_NOW);
  // The mode's own leave runs again at the close: the one-step frame count it lowers is raised back.
  g_pGameInterface->m_pBaseGame->SetOneExecFrameProcess();
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(PlayInTest, EnteringPlayInEmptiesTheMessageList) {
  StartLoggedIn();
  servers.m_Game.drop = {51};
  Context()->m_MsgList.m_Lines.push_back(u"前の行");
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayIn; }));
  EXPECT_TRUE(Context()->m_MsgList.m_Lines.empty());
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
