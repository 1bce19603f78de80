// The battle frame's own work: the battle's update (8 combatants, the camera
// and its view, the damage numbers), 30 running effects stepped and filed
// into their draw layers, the background's strips placed, and the numbers
// and the drawing order of the combatants. Without a device and resource
// sets the draws stop at their gates: BM_BattleFrame measures the scene, not
// the rasteriser.
//
// BM_BattleFrameDrawn is the whole frame on the headless host's software
// device at 800x600: the client runs on the sample data with the test clock,
// enters the sample town and then the loopback server's battle (the own
// character and three monsters, four more monsters joining as the server's
// member records would add them). Each frame is the battle's step task and
// its draw task with the render packet it queues: the background, the eight
// combatants with their shadows, names and gauges, 30 sample effects at
// their body centres (each restarted when it ends), a damage number every
// eighth frame and the battle's panels and windows. The servers are not pumped while it
// runs, so the battle goes on without turns and never ends.
// BM_BattleFrameNullDevice times the same frames on a null reference device.
#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "Battle/CTaskBattleMain.h"
#include "Battle/CTaskBattleMainDraw.h"
#include "Battle/DrawBattleScene.h"
#include "BenchDevice.h"
#include "BenchFieldSession.h"
#include "BenchPixels.h"
#include "BenchRasterSplit.h"
#include "CBtlBgObj_NormalBG.h"
#include "CGameInterfaceCl.h"
#include "CPlayStateHooksCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "GameNetHandlers.h"
#include "SampleEffectFamilies.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNRenderManager.h>
#include <DX9_CNZSortDrawList.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNTaskSys.h>
#include <Net_LeBytes.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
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
  if (scene.pBattle == nullptr || scene.pBattle->GetActors()->GetCount() != kCombatants)
    state.SkipWithError("the battle did not build");
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_BattleFrame);

// ---- The battle drawn by the running client.

constexpr int kJoining = kCombatants - 1 - loopback::LoopbackBattle::kMonsters;
constexpr int kNumberEvery = 8;
constexpr uint32_t kFrameMs = BenchFieldSession::kFrameMs;

// A copy of the battle start's first monster record (89) with another id,
// standing behind the own character, n gaps further; empty when the start
// holds none.
std::vector<uint8_t> JoiningMember(const std::vector<uint8_t>& start, int n) {
  constexpr size_t kHead = 44, kKindAt = 180, kIdAt = 4, kXAt = 44;
  constexpr uint32_t kMonster = 2, kBehind = 185, kGap = 55;
  for (size_t at = kHead; at + 4 <= start.size();) {
    const size_t size = size_t(qvk::NGetLE16(&start[at + 2])) * 4;
    if (size == 0 || at + size > start.size()) break;
    if (qvk::NGetLE16(&start[at]) == 89 && qvk::NGetLE32(&start[at + kKindAt]) == kMonster) {
      std::vector<uint8_t> record(start.begin() + ptrdiff_t(at), start.begin() + ptrdiff_t(at + size));
      qvk::NPutLE64(&record[kIdAt], loopback::LoopbackBattle::kFirstMonster + 0x100 + uint64_t(n));
      qvk::NPutLE32(&record[kXAt], qvk::NGetLE32(&record[kXAt]) - kBehind - kGap * uint32_t(n));
      return record;
    }
    at += size;
  }
  return {};
}

class DrawnBattle {
 public:
  DrawnBattle() {
    m_session.Idle([] { return false; }, 120);  // past the fade-in
    loopback::LoopbackGameServer& game = m_session.m_servers.m_Game;
    game.m_Battle.Start(game.m_ashOwnCell[0], game.m_ashOwnCell[1]);
    if (!m_session.Idle([] { return BenchGameMode() == kModeBattle && FindSceneBattle() != nullptr; }))
      m_session.Fail("no battle");
    m_battle = FindSceneBattle();
    const std::vector<uint8_t> start = game.m_Battle.StartMessage(game.m_ashOwnCell[0], game.m_ashOwnCell[1]);
    for (int n = 0; n < kJoining; ++n) {
      const std::vector<uint8_t> record = JoiningMember(start, n);
      if (!record.empty())
        RecvBattleMembers(record.data(), record.size(), game.m_dwFloorId, m_battle->GetBattleId());
    }
    m_session.Idle([] { return false; }, 60);  // ready for commands, before the first turn
    qvk::CNTaskSys& tasks = *m_session.m_context->m_pTaskSys;
    m_step = tasks.FindTask(CTaskBattleMain::kTaskId);
    m_draw = tasks.FindTask(CTaskBattleMainDraw::kTaskId);
    if (m_step == nullptr || m_draw == nullptr) m_session.Fail("no battle tasks");
    // Loads finished; from here on the servers rest.
    for (int i = 0; i < 60; ++i) {
      BetweenFrames();
      Frame();
      g_pGameInterface->m_pFileSys->WaitAll(true);
    }
  }

  // The clock, the file system's finished loads, effects that ended started
  // again and now and then a number.
  void BetweenFrames() {
    layer::AdvanceTestClock(kFrameMs);
    g_pGameInterface->m_pFileSys->Update();
    std::vector<CBtlActorCl*> actors;
    m_battle->GetActors()->CopyActors(actors);
    RunEffects(actors);
    if (m_frame++ % kNumberEvery == 0 && !actors.empty())
      m_hooks.ShowBattleNumber(actors[size_t(m_frame / kNumberEvery) % actors.size()], 0, -1234, 2, 0);
  }
  void Frame() {
    const qvk::t_NTaskFrameInfo info{m_session.m_context->m_pTaskSys, true, true, 1, 0, kFrameMs};
    m_step->Exec(info);
    qvk::CNRenderManager* renders = g_pGameInterface->m_pRenderMan;
    renders->ResetPackets();
    m_draw->Exec(info);
    renders->Render(nullptr);
  }
  [[noreturn]] void Fail(const char* what) const { m_session.Fail(what); }
  IDirect3DDevice9* Device() const { return g_pGameInterface->m_pGraphics->m_pd3dDevice; }
  bool StillFighting() const { return BenchGameMode() == kModeBattle && FindSceneBattle() == m_battle; }
  size_t Combatants() const { return m_battle->GetActors()->GetCount(); }
  size_t RunningEffects() const {
    return size_t(std::count_if(m_effects.begin(), m_effects.end(),
                                [](const CEffectCtrlObjRef& e) { return e && e->m_bFinished == 0; }));
  }

 private:
  // The effects' slots spread over the combatants, the sample families in turn.
  void RunEffects(const std::vector<CBtlActorCl*>& actors) {
    CEffectManagerCl& manager = *m_session.m_context->m_pEffectManager;
    for (size_t i = 0; i < m_effects.size() && !actors.empty(); ++i) {
      CEffectCtrlObjRef& effect = m_effects[i];
      if (effect && effect->m_bFinished == 0) continue;
      const CBtlActorCl& actor = *actors[i % actors.size()];
      // At the body's centre, where a battle action's unfollowing effects stand.
      const qvk::CNVec3 centre(actor.m_fX, float(actor.m_nHeight / 2) - actor.m_fY, 0.0f);
      const CEffectPosParamRef pos(new CEffectPosParamFixed(centre, {}, int32_t(actor.m_dwDir)));
      effect = manager.StartEffect(zorvtest::kFirstFamilyEffect + m_nextEffect++ % zorvtest::kEffectFamilies,
                                   pos, pos, 1, 0);
    }
  }

  BenchFieldSession m_session{"bench_BattleFrame", [](ScratchFolder&) {}};
  CBattleInstanceCl* m_battle = nullptr;
  qvk::CNTask* m_step = nullptr;
  qvk::CNTask* m_draw = nullptr;
  CPlayStateHooksCl m_hooks;
  std::array<CEffectCtrlObjRef, kEffects> m_effects;
  uint32_t m_nextEffect = 0;
  int m_frame = 0;
};

// The timed frames, with the device's settings a frame makes, which tell
// that two devices ran the same frames.
void TimeBattleFrames(benchmark::State& state, DrawnBattle& battle) {
  double sets = 0;
  RasterSplit raster;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle.StillFighting()) {
      state.SkipWithError("the battle ended");
      state.ResumeTiming();
      break;
    }
    battle.BetweenFrames();
    const int setsBefore = DeviceStateSets();
    state.ResumeTiming();
    raster.Begin();
    battle.Frame();
    raster.End();
    state.PauseTiming();
    sets += DeviceStateSets() - setsBefore;
    state.ResumeTiming();
  }
  state.counters["state_sets"] = sets / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["combatants"] = double(battle.Combatants());
  state.counters["effects"] = double(battle.RunningEffects());
  state.counters["rss_mb"] = ResidentMegabytes();
  raster.Tell(state);
}

void BM_BattleFrameDrawn(benchmark::State& state) {
  UseBenchRasterThreads(state.range(0));
  DrawnBattle battle;
  if (battle.Combatants() != kCombatants) state.SkipWithError("the battle has not its eight combatants");
  // The same frames give the same pixels: the digest of the first frame lets
  // a speed-up, or another count of raster threads, be checked against the
  // code before it (once for each count).
  static std::set<int64_t> s_told;
  if (s_told.insert(state.range(0)).second)
    TellBackBufferDigest("BM_BattleFrameDrawn after the set-up", battle.Device());
  TimeBattleFrames(state, battle);
}
// Wall time; the processor time is the process's: the raster threads draw too.
BENCHMARK(BM_BattleFrameDrawn)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same frames on a null reference device, which takes the calls and
// draws nothing: the battle's own work without the rasterising. The drawing
// device is back before the client closes.
void BM_BattleFrameNullDevice(benchmark::State& state) {
  DrawnBattle battle;
  if (battle.Combatants() != kCombatants) state.SkipWithError("the battle has not its eight combatants");
  if (!RecreateDevice(D3DDEVTYPE_NULLREF)) battle.Fail("no null reference device");
  ReloadFrames([&] {
    battle.BetweenFrames();
    battle.Frame();
  });
  TimeBattleFrames(state, battle);
  if (!RecreateDevice(D3DDEVTYPE_HAL)) battle.Fail("the device did not come back");
}
BENCHMARK(BM_BattleFrameNullDevice)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
