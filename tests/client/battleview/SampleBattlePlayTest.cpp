// The loopback server's sample battle as the client shows it: once the
// opening pan has ended the camera rests at its default distance with the own
// fighter at the edge of its dead zone, and every fighter has a figure and
// stands whole in the view; the own fighter's first blow puts its number, white digits in a
// red rim, over the struck monster inside the view.
#include "BattlePlayFixture.h"

#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "Effect/CEffectObj.h"
#include "Effect/EffectHitBox.h"
#include "loopback/LoopbackBattle.h"

#include <cmath>

namespace {

// The battle view at distance d (vertical field of view 45 degrees, 4:3 on
// 800 x 600, the look-at point raised by the up shift of 60): units per
// pixel on the fighters' plane, and the screen row of the ground line.
constexpr double kTanHalfFov = 0.41421356;
double UnitsPerPixel(double d) { return d * kTanHalfFov * (4.0 / 3.0) / 400.0; }
double GroundRow(double d) { return 300.0 + 300.0 * 60.0 / (d * kTanHalfFov); }

bool Near(uint32_t pixel, uint32_t argb, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((pixel >> shift) & 255) - int((argb >> shift) & 255)) > tolerance) return false;
  return true;
}

class SampleBattlePlayTest : public battleplaytest::BattlePlayTest {
 protected:
  void StartBattle() {
    ASSERT_NO_FATAL_FAILURE(EnterField());
    ASSERT_NO_FATAL_FAILURE(BattlePlayTest::StartBattle());
  }
  std::vector<CBtlActorCl*> Fighters() {
    std::vector<CBtlActorCl*> all;
    FindSceneBattle()->GetActors()->CopyActors(all);
    return all;
  }
};

TEST_F(SampleBattlePlayTest, EveryFighterStandsWholeInTheViewOnceTheOpeningPanEnds) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CBattleInstanceCl& battle = *FindSceneBattle();
  ASSERT_TRUE(Until([&] { return battle.GetCamera().GetMode() == 0; }, 200)) << "the opening pan ends";
  for (int i = 0; i < 20; ++i) PumpFrame();
  const CBtlActorCl* own = FindOwnBattleActor();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(Fighters().size(), size_t(1 + loopback::LoopbackBattle::kMonsters));
  ASSERT_EQ(own->GetAction()->GetState(), 0u) << "no blow yet";

  // Panned from 1200 towards the own fighter, the free camera stops as soon
  // as the fighter lies inside its dead zone of 50 pixels.
  const double u = UnitsPerPixel(570.0);
  const t_BtlCamPose& pose = battle.GetCamera().GetOutput();
  EXPECT_FLOAT_EQ(pose.fDistance, 570.0f);
  EXPECT_NEAR(pose.fCentreX, own->m_fX + 50.0 * u, 0.5);
  for (const CBtlActorCl* fighter : Fighters()) {
    const double x = 400.0 + (fighter->m_fX - pose.fCentreX) / u, feet = GroundRow(570.0) + fighter->m_fY / u;
    const qvk::CNVec2 drawn = BtlViewToScreen(battle.GetViewParam(), fighter->m_fX, fighter->m_fY);
    EXPECT_NEAR(drawn.x, x, 1.0);
    EXPECT_NEAR(drawn.y, feet, 1.0);
    EXPECT_NE(fighter->m_pModel, nullptr) << std::hex << fighter->m_qwUid << ": a figure to draw";
    const double halfWidth = fighter->m_nWidth / 2.0 / u, height = fighter->m_nHeight / u;
    EXPECT_TRUE(x - halfWidth >= 0.0 && x + halfWidth < 800.0 && feet - height >= 0.0 && feet < 600.0)
        << std::hex << fighter->m_qwUid << std::dec << " drawn from " << x - halfWidth << "," << feet - height
        << " to " << x + halfWidth << "," << feet;
  }
}

TEST_F(SampleBattlePlayTest, TheFirstBlowsNumberRisesOverTheMonsterInTheView) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CBattleInstanceCl& battle = *FindSceneBattle();
  const CBtlDamageFont& font = *battle.GetDamageFont();
  ASSERT_TRUE(font.IsUsable());
  ASSERT_TRUE(Until([&] { return !font.GetPopups().empty(); }, 1000)) << "the own fighter's blow lands";
  ASSERT_EQ(font.GetPopups().size(), 2u) << "a loss: the rim, then the digits";
  const std::string strike = std::to_string(loopback::LoopbackBattle::kOwnStrike);
  EXPECT_EQ(font.GetPopups().back().strText, std::u16string(strike.begin(), strike.end()));
  for (int i = 0; i < 8; ++i) PumpFrame();
  const std::vector<uint32_t> frame = layer::headless::LastPresentedFrame(window_).pixels;
  ASSERT_EQ(frame.size(), 800u * 600u);
  const t_BtlDamagePopup& number = font.GetPopups().back();
  const qvk::CNVec2 at = BtlViewToScreen(battle.GetViewParam(), number.fX, number.fY);
  ASSERT_TRUE(at.x >= 20.0f && at.x < 780.0f && at.y >= 0.0f && at.y < 570.0f) << at.x << "," << at.y;
  int digits = 0, rim = 0;
  for (int y = std::max(0, int(at.y) - 30); y < std::min(600, int(at.y) + 40); ++y)
    for (int x = std::max(0, int(at.x) - 40); x < std::min(800, int(at.x) + 40); ++x) {
      digits += Near(frame[size_t(y) * 800 + x], zorvtest::kDamageDigits, 8);
      rim += Near(frame[size_t(y) * 800 + x], zorvtest::kDamageLossRim, 12);
    }
  // "16": segments b, c of the one, six segments of the six (3 x 9 to 3 x 12
  // pixels each); its rim two pixels round every lit pixel.
  EXPECT_GE(digits, 120);
  EXPECT_GE(rim, 120);
}

// The hit test's modes, each tried with an effect of the own fighter whose
// one hit box covers a single fighter's hit region: mode 0 hits only its
// target in the source's own group, mode 1 only the other groups, any other
// mode everyone.
TEST_F(SampleBattlePlayTest, EachHitModeHitsTheFightersItNames) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (int i = 0; i < 4; ++i) PumpFrame();
  CBtlActorCl* own = FindOwnBattleActor();
  ASSERT_NE(own, nullptr);
  CBtlActorCl* monster = nullptr;
  for (CBtlActorCl* fighter : Fighters())
    if (fighter != own && monster == nullptr) monster = fighter;
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(own->m_byGroup, monster->m_byGroup);
  struct Case {
    const char* what;
    uint32_t mode;
    bool onOwn;       // the box covers the own fighter, else the monster
    bool targetOwn;   // the effect's target uid
    bool hit;
  } cases[] = {
      {"mode 1 on the other group", 1, false, false, true},
      {"mode 1 on the source's own group", 1, true, true, false},
      {"mode 0 on its target in the own group", 0, true, true, true},
      {"mode 0 on its target in another group", 0, false, false, false},
      {"mode 0 on the own group, another target", 0, true, false, false},
      {"mode 2 on the own group", 2, true, false, true},
      {"mode 2 on the other group", 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CBtlActorCl& victim = c.onOwn ? *own : *monster;
    ASSERT_NE(victim.m_pSprite, nullptr);
    const std::vector<CSprHitRegion>& regions = victim.m_pSprite->GetHits().GetRegions();
    ASSERT_FALSE(regions.empty());
    const t_RectF r = regions.front().GetBounds();
    CEffectObjRef effect(new CEffectObj(nullptr));
    effect->m_vecHitBox.push_back({int32_t(r.left) + 2, int32_t(r.top) + 2, int32_t(r.left + r.width) - 2,
                                   int32_t(r.top + r.height) - 2, 1, nullptr});
    const uint64_t target = c.targetOwn ? own->m_qwUid : monster->m_qwUid;
    const uint32_t words[4] = {c.mode, 0, uint32_t(target), uint32_t(target >> 32)};
    own->m_StartedEffects.Add(0, effect, 1, words);
    PumpFrame();
    EXPECT_EQ(effect->m_bFinished != 0, c.hit);
    effect->Finish();
    PumpFrame();
  }
}

}  // namespace
