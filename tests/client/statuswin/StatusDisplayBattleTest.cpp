// The status display in the running field against the loopback game server:
// shown in the field, hidden on the way into a battle, where the own battle
// panel stands in its place.
#include "../playin/PlayInFixture.h"

#include "CGWBtlScutFrame.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWUIManager.h"
#include "GameModes.h"
#include "loopback/LoopbackBattle.h"

namespace {

class StatusDisplayBattle : public playintest::PlayInTest {};

TEST_F(StatusDisplayBattle, TheBattleHidesTheStatusBox) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  const CGWBase* box = Context()->m_pUIManager->GetStatusInfoTypeBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsWindowVisible(false)) << "shown in the field";

  servers.m_Game.m_Battle.Start(-1, -1);
  const CGWBase* bar = Context()->m_pUIManager->GetBtlScutFrm();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle && bar->IsWindowVisible(false); }, 600));
  EXPECT_FALSE(box->IsWindowVisible(false)) << "the own battle panel stands in its place";
}

}  // namespace
