// The battle scene's tasks on a taken battle start: the set-up's errors 22,
// 23 and 24; and the step's end of the battle: the result shown at step 120
// with the first five rewards in key order, the field asked for at step 200,
// or at once without a result to show.
#include <gtest/gtest.h>

#include "../dispatch/BattleStartFixture.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CTaskBattleMain.h"
#include "Battle/CTaskBattleMainInit.h"
#include "AssertRecorder.h"
#include "GameModes.h"

#include <Gam_CNTaskSys.h>

namespace {

constexpr uint64_t kBattle = 0xB000000007ull;
constexpr uint64_t kMonster = 0x5000000007ull;

class BattleStep : public dispatchtest::BattleStartFixture {
 protected:
  BattleStep() : BattleStartFixture(kBattle, kMonster) {}
  void SetUp() override {
    BattleStartFixture::SetUp();
    if (HasFatalFailure()) return;
    // The scene's battle, as its set-up binds it.
    ownData->m_dwBattleFloorId = kFloor;
    ownData->m_qwBattleUid = kBattle;
  }
  void Step(CTaskBattleMain& task, int n = 1) {
    for (int i = 0; i < n; ++i) task.Exec(qvk::t_NTaskFrameInfo{game->m_pTaskSys, true, true, 1, 0, 16});
  }
  // The fixture's task system has no controller: each request for the
  // field is seen as the engine's report of that.
  static void ExpectFieldAsked(int times) { testsupport::ExpectAssert("Gam_CNTaskSys.cpp: GetTaskCtrl() != 0", times); }
  CBtlActorCl& Own() { return *Battle()->GetActors()->GetOwn(); }
  uint32_t InitError() {
    game->ClearError();
    CTaskBattleMainInit task(nullptr);
    task.Init();
    return game->m_dwErrorCode;
  }
};

TEST_F(BattleStep, TheSetUpStoresItsErrors) {
  session->m_dwFloorId = kFloor + 1;
  EXPECT_EQ(InitError(), 23u) << "the battle's floor is not loaded";
  session->m_dwFloorId = kFloor;
  session->m_qwBattleId = kBattle + 1;
  EXPECT_EQ(InitError(), 24u) << "the battle is unknown";
  session->m_qwBattleId = kBattle;
  CMyCharaDataCl* data = game->m_pMyCharaData;
  game->m_pMyCharaData = nullptr;
  EXPECT_EQ(InitError(), 22u) << "no own character data";
  game->m_pMyCharaData = data;
  game->ClearError();
}

TEST_F(BattleStep, TheEndShowsTheResultAtStep120AndLeavesAtStep200) {
  Own().m_dwResultState = CBtlActorCl::kResultComplete;
  Own().m_nResult1 = 40;
  Own().m_nResult2 = 7;
  for (uint32_t key : {7u, 3u, 1u, 6u, 2u, 5u, 4u}) Own().m_Results[key] = {key * 100, key};
  ownData->m_dwBattleState = 2;
  CTaskBattleMain task(nullptr);
  task.Init();
  Step(task);
  EXPECT_EQ(task.GetEndCounter(), 0);
  Step(task, 119);
  EXPECT_FALSE(Part().m_ResultHud.IsResultShown());
  Step(task);
  ASSERT_TRUE(Part().m_ResultHud.IsResultShown());
  const CBtlResultHud::t_Result& shown = Part().m_ResultHud.GetResult();
  EXPECT_EQ(shown.nFirstTotal, 40);
  EXPECT_EQ(shown.nSecondTotal, 7);
  ASSERT_EQ(shown.entries.size(), 5u) << "at most five rewards";
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(shown.entries[i].dwIcon, (i + 1) * 100) << "in key order";
  ExpectFieldAsked(1);  // once in 201 steps: at step 200, not before
  Step(task, 80);
  EXPECT_EQ(task.GetEndCounter(), 200);
}

TEST_F(BattleStep, AnEndWithoutAResultReturnsAtOnce) {
  ownData->m_dwBattleState = 2;
  CTaskBattleMain task(nullptr);
  task.Init();
  ExpectFieldAsked(1);
  Step(task);
  EXPECT_EQ(task.GetEndCounter(), -1) << "no jingle, effect or result";
  EXPECT_FALSE(Part().m_ResultHud.IsResultShown());
}

}  // namespace
