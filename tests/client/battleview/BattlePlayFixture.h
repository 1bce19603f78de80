// The running client in the sample town beside the loopback servers, with
// the sample battle's scene, fighters' actions and figures in its data; a
// battle is started by the server and waited for.
#pragma once

#include "../playin/PlayInFixture.h"
#include "AssertRecorder.h"

#include "BattleActFiles.h"
#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CTaskBattleMain.h"
#include "SampleBattleScene.h"
#include "SampleCharaArt.h"

namespace battleplaytest {

class BattlePlayTest : public playintest::PlayInTest {
 protected:
  void WriteExtraFiles() override {
    zorvtest::WriteSampleBattleScene(*folder_, "data");
    zorvtest::WriteSampleBtlActData(*folder_, "data");
    zorvtest::WriteCharaArt(*folder_, "data");
  }
  // The server's battle at the own character's place, until the battle
  // scene runs its step.
  void StartBattle() {
    testsupport::ExpectAssert("DX9_CNDsBgmManager.cpp: bOpen", testsupport::kOneOrMore);
    servers.m_Game.m_Battle.Start(-1, -1);
    ASSERT_TRUE(Until([&] { return Mode() == kModeBattle && FindSceneBattle() != nullptr; }, 600));
    ASSERT_TRUE(Until([&] { return HasTask(CTaskBattleMain::kTaskId); }, 60));
  }
};

}  // namespace battleplaytest
