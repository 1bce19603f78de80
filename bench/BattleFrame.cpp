// The battle frame's own work: the battle's update (8 combatants, the camera
// and its view, the damage numbers), 30 running effects stepped and filed
// into their draw layers, the background's strips placed, and the numbers
// and the drawing order of the combatants. Without a device and resource
// sets the draws stop at their gates: this measures the scene, not the
// rasteriser.
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "Battle/DrawBattleScene.h"
#include "CBtlBgObj_NormalBG.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"

#include <DX9_CNZSortDrawList.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCombatants = 8;
constexpr int kEffects = 30;
constexpr int kStrips = 5;
constexpr int kNumbers = 6;

class BattleScene {
 public:
  BattleScene() {
    t_BattleCreateInfo info;
    info.qwBattleId = 1;
    info.nBackgroundId = 1;
    pBattle = CBattleInstanceCl::Create(map, info);
    CBattleInstanceCl& battle = *pBattle;
    battle.m_anView[2] = 800;
    battle.m_anView[3] = 600;
    for (int i = 0; i < kCombatants; ++i) {
      t_BtlActorCreateInfo actor;
      actor.qwUid = static_cast<uint64_t>(i + 1);
      actor.dwKind = i == 0 ? 1 : 2;
      actor.bOwn = i == 0;
      actor.anPos[0] = 200 + 150 * i;
      actor.nWidth = 40;
      actor.nHeight = 80;
      battle.GetActors()->Create(actor);
    }
    battle.StartCamera();
    manager.Init(&system, &factory, 1, nullptr, nullptr, nullptr);
    factory.SetLinks(&system, &sources);
    factory.RegisterDrawHandlers();
    auto list = std::make_unique<EffectElemList>();
    auto* src = new CEffectSrcParam_Sprite;
    src->m_nType = 1;
    src->m_afSize[0] = src->m_afSize[1] = 32;
    list->push_back({0, 0, 20, 1, 1, 1, CEffectSrcParamRef(src)});
    sources.Insert(1, std::move(list));
    for (int i = 0; i < kEffects; ++i) {
      const CEffectPosParamRef pos(new CEffectPosParamFixed({float(i * 50), -40, 0}, {}, 6));
      manager.StartEffect(1, pos, pos, 1, 0);
    }
    for (int i = 0; i < kStrips; ++i) {
      auto& strip = strips.emplace_back(std::make_unique<CBtlBgObj_NormalBG>(nullptr, i, 256, 128));
      strip->m_fParallax = 0.2f * i;
      strip->m_fScrollSpeed = 0.001f;
      strip->m_fHorizonDepth = 1.0f;
    }
  }

  void Frame() {
    CBattleInstanceCl& battle = *pBattle;
    battle.GetCamera().SetFocus({300.0f, 0.0f}, 0, true, 900.0f, false);
    CBattleInstanceCl::UpdateAll(map);
    t_BtlDamagePopup& popup = popups[static_cast<size_t>(frame++ % kNumbers)];
    if (!popup.Step()) popup.Setup(400.0f, -60.0f, u"1234", nullptr, nullptr, 16, nullptr);
    for (t_BtlDamagePopup& p : popups) benchmark::DoNotOptimize(p.StepColour());
    manager.Update();
    ZSortDrawListPool* pool = manager.DrawSorted(nullptr, &view);
    for (auto& list : *pool) list->Draw(0);
    t_BtlBgRender render;
    render.View = battle.GetViewParam();
    for (auto& strip : strips) benchmark::DoNotOptimize(strip->Place(render));
    std::vector<CBtlActorCl*> all;
    battle.GetActors()->CopyActors(all);
    benchmark::DoNotOptimize(OrderBattleActors(all, battle.GetActors()->GetOwn(), {all.back()}, false));
  }

  BattleMap map;
  CBattleInstanceCl* pBattle = nullptr;
  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CEffectManagerCl manager;
  CEffectView view;
  std::vector<std::unique_ptr<CBtlBgObj_NormalBG>> strips;
  t_BtlDamagePopup popups[kNumbers];
  int frame = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  BattleScene scene;
  if (scene.pBattle == nullptr || scene.pBattle->GetActors()->GetCount() != kCombatants) state.SkipWithError("the battle did not build");
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_BattleFrame);

}  // namespace
