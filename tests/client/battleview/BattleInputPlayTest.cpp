// The battle input in the running client against the loopback battle: a
// click on a monster that is not the target asks for it (78), a click on the
// target sends the attack command 10004 once per click (168) and none while
// the own attack runs, the left button held on the ground walks at once and
// every 25 frames after (167), clicks on the own battle panel target (78,
// flag 0) or assist (flag 1) the own character, key 26 asks
// for the battle item (174), the wheel zooms the camera between its limits
// of 330 and 730, and the play screen's HUD follows the view when a scroll
// key or the step moves it.
#include "BattlePlayFixture.h"

#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "Battle/t_BtlActReq.h"
#include "CMyCharaDataCl.h"
#include "Ui/CGWBattleStatus.h"
#include "Ui/CGWBattleStatusList.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"
#include "loopback/LoopbackBattle.h"

#include <Net_LeBytes.h>
#include <layer/headless.h>
#include <layer/headless_input.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr BYTE kDikControl = 0x1D, kDikAlt = 0x38, kDikA = 0x1E, kDikNum6 = 0x4D;

class BattleInputPlay : public battleplaytest::BattlePlayTest {
 protected:
  void SetUp() override {
    BattlePlayTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterField());
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    battle = FindSceneBattle();
    ASSERT_TRUE(Until([&] { return !battle->IsOpening(); }, 300)) << "the opening pan ends";
    for (int i = 0; i < 10; ++i) PumpFrame();
  }
  // A left click in the middle of the fighter's figure.
  void ClickOn(const CBtlActorCl& fighter) {
    const qvk::CNVec2 at =
        BtlViewToScreen(battle->GetViewParam(), fighter.m_fX, fighter.m_fY - float(fighter.m_nHeight) / 2.0f);
    PointAt(int(at.x), int(at.y));
    layer::headless::MouseButton(window_, 0, true, int(at.x), int(at.y));
    layer::headless::DeviceMouseButton(0, true);
    PumpFrame();
    layer::headless::MouseButton(window_, 0, false, int(at.x), int(at.y));
    layer::headless::DeviceMouseButton(0, false);
    for (int i = 0; i < 5; ++i) PumpFrame();
  }
  std::vector<loopback::t_ClientMessage> Commands() const { return GameMessages(168); }

  CBattleInstanceCl* battle = nullptr;
};

TEST_F(BattleInputPlay, AClickTargetsAMonsterAndAClickOnTheTargetAttacksOnce) {
  CBtlActorCl& own = *FindOwnBattleActor();
  const CBtlActorCl& second = *battle->GetActors()->Find(loopback::LoopbackBattle::kFirstMonster + 1);
  ASSERT_NE(own.m_qwTarget, second.m_qwUid);
  const size_t targets = GameMessages(78).size(), commands = Commands().size();
  ClickOn(second);
  ASSERT_EQ(GameMessages(78).size(), targets + 1);
  EXPECT_EQ(qvk::NGetLE64(&GameMessages(78).back().m_Bytes[36]), second.m_qwUid);
  EXPECT_EQ(Commands().size(), commands) << "a new target is only asked for";
  ASSERT_TRUE(Until([&] { return own.m_qwTarget == second.m_qwUid; }, 100)) << "the server confirms it (79)";
  for (size_t click = 1; click <= 2; ++click) {
    ClickOn(second);
    ASSERT_EQ(Commands().size(), commands + click) << "one command a click";
    const std::vector<uint8_t> m = Commands().back().m_Bytes;
    EXPECT_EQ(qvk::NGetLE32(&m[32]), 10004u);
    EXPECT_EQ(qvk::NGetLE64(&m[36]), second.m_qwUid);
    ASSERT_TRUE(Until([&] { return own.GetAction()->GetState() != 10004u; }, 600));
  }
  EXPECT_EQ(GameMessages(78).size(), targets + 1) << "the target is not asked for again";
}

TEST_F(BattleInputPlay, NoAttackIsAskedForWhileTheAttackRuns) {
  CBtlActorCl& own = *FindOwnBattleActor();
  const CBtlActorCl& monster = *battle->GetActors()->Find(loopback::LoopbackBattle::kFirstMonster + 1);
  ClickOn(monster);
  ASSERT_TRUE(Until([&] { return own.m_qwTarget == monster.m_qwUid; }, 100)) << "the server confirms it (79)";
  // An attack that first walks a long way: it runs for many frames.
  t_BtlActReq attack;
  attack.dwId = 10004;
  attack.fX = own.m_fX < 800.0f ? own.m_fX + 600.0f : own.m_fX - 600.0f;
  ASSERT_TRUE(own.PlayRequest(attack, false));
  const size_t commands = Commands().size();
  ClickOn(monster);
  ASSERT_EQ(own.GetAction()->GetState(), 10004u) << "the attack still runs";
  EXPECT_EQ(Commands().size(), commands);
}

// Held on the ground, clear of every fighter, the left button walks at once
// and then every 25 frames.
TEST_F(BattleInputPlay, AButtonHeldOnTheGroundWalksEvery25Frames) {
  const t_BtlViewParam& view = battle->GetViewParam();
  const int32_t* rect = battle->m_anView;
  std::vector<CBtlActorCl*> fighters;
  battle->GetActors()->CopyActors(fighters);
  POINT ground{-1, -1};
  for (float x = 100.0f; x <= 1500.0f && ground.x < 0; x += 20.0f) {
    const qvk::CNVec2 at = BtlViewToScreen(view, x, -4.0f);
    const bool clear = std::all_of(fighters.begin(), fighters.end(),
                                   [&](const CBtlActorCl* f) { return std::abs(f->m_fX - x) > 150.0f; });
    if (clear && at.x > rect[0] + 40 && at.x < rect[0] + rect[2] - 40 && at.y > rect[1] &&
        at.y < rect[1] + rect[3])
      ground = {LONG(at.x), LONG(at.y)};
  }
  ASSERT_GE(ground.x, 0) << "a clear ground point in the view";
  PointAt(ground.x, ground.y);
  size_t walks = GameMessages(167).size();
  layer::headless::MouseButton(window_, 0, true, ground.x, ground.y);
  layer::headless::DeviceMouseButton(0, true);
  std::vector<int> frames;  // the frames after which a walk had gone out
  for (int i = 0; i < 80; ++i) {
    PumpFrame();
    if (GameMessages(167).size() > walks) frames.push_back(i);
    walks = GameMessages(167).size();
  }
  layer::headless::MouseButton(window_, 0, false, ground.x, ground.y);
  layer::headless::DeviceMouseButton(0, false);
  PumpFrame();
  ASSERT_EQ(frames.size(), 4u) << "at once, then 25, 50 and 75 frames later";
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 25) << i;
}

TEST_F(BattleInputPlay, ClicksOnTheOwnBattlePanelTargetOrAssistTheOwnCharacter) {
  const auto& panels = Context()->m_pUIManager->GetBattleStatusList().Panels();
  ASSERT_FALSE(panels.empty());
  const RECT r = panels.front()->WindowRect();
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  const uint64_t own = FindOwnBattleActor()->m_qwUid;
  for (int button : {0, 1}) {
    SCOPED_TRACE(button);
    const size_t before = GameMessages(78).size();
    PointAt(x, y);
    layer::headless::MouseButton(window_, button, true, x, y);
    layer::headless::DeviceMouseButton(button, true);
    PumpFrame();
    layer::headless::MouseButton(window_, button, false, x, y);
    layer::headless::DeviceMouseButton(button, false);
    for (int i = 0; i < 3; ++i) PumpFrame();
    ASSERT_EQ(GameMessages(78).size(), before + 1);
    const std::vector<uint8_t> m = GameMessages(78).back().m_Bytes;
    ASSERT_GE(m.size(), 48u);
    EXPECT_EQ(qvk::NGetLE64(&m[36]), own);
    EXPECT_EQ(m[44], button) << "1: assist";
  }
}

TEST_F(BattleInputPlay, Key26AsksForTheBattleItem) {
  const size_t before = GameMessages(174).size();
  layer::headless::DeviceKey(kDikControl, true);
  layer::headless::DeviceKey(kDikA, true);
  PumpFrame();
  layer::headless::DeviceKey(kDikA, false);
  layer::headless::DeviceKey(kDikControl, false);
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(174).size(), before + 1);
}

TEST_F(BattleInputPlay, TheWheelZoomsBetweenItsLimits) {
  const CBtlCamera& camera = battle->GetCamera();
  for (const auto& [notch, limit] : {std::pair{120, 730.0f}, std::pair{-120, 330.0f}}) {
    for (int i = 0; i < 15; ++i) {
      layer::headless::DeviceMouseWheel(notch);
      PumpFrame();
      PumpFrame();
    }
    EXPECT_FLOAT_EQ(camera.m_Work.fDistance, limit);
  }
}

// The HUD stands by the view: a view the step has to bring back inside the
// screen, and a press of the scroll key 74, both pass the view to the
// windows' centre metrics.
TEST_F(BattleInputPlay, TheHudFollowsAClampedOrScrolledView) {
  CGWUISystem& ui = *Context()->m_pUISystem;
  CMyCharaDataCl& own = *Context()->m_pMyCharaData;
  ui.SetMetric(GWM_CENTER_X, 77);
  own.m_nViewX = 5000;
  PumpFrame();
  EXPECT_LT(own.m_nViewX, 5000) << "clamped";
  EXPECT_EQ(ui.GetMetric(GWM_CENTER_X), own.m_nViewX);
  ui.SetMetric(GWM_CENTER_X, 77);
  layer::headless::DeviceKey(kDikControl, true);
  layer::headless::DeviceKey(kDikAlt, true);
  layer::headless::DeviceKey(kDikNum6, true);
  PumpFrame();
  PumpFrame();
  for (BYTE key : {kDikNum6, kDikAlt, kDikControl}) layer::headless::DeviceKey(key, false);
  PumpFrame();
  EXPECT_EQ(ui.GetMetric(GWM_CENTER_X), own.m_nViewX);
}

}  // namespace
