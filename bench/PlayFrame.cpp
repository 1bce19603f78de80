// The play frame of the field on the headless host's software device at
// 800x600: the client runs on the sample data with the test clock, enters
// the sample town through the loopback servers, and then each frame is the
// field's step task (the floors with their 200 walking characters, balloons,
// field effects, the running effects and the rest of the play data's
// managers) and its draw task with the render packet it queues (the floor's
// thirteen passes with the footprints, shadows, layered characters and the
// effects' layers, the speech balloons and the windows). The characters (a
// body and a head layer in eight directions) walk routes searched on the
// town's lattice; idle ones get a new route between frames, as the server's
// moves would give them. Twenty of them speak, every tenth one plays the
// sample effect families in turn, the guide shows the field's help page in
// its balloon, and ten of the play screen's windows stand open.
//
// BM_PlayFrame's time is the step and the draw on one core; its counters
// split the frame: the step as measured, and the draw's parts run once more
// on the same state between frames (the clear, the field batch with its
// lists, the footprints, the shadows, the characters with their name lines,
// the effects' layers, the balloons, the windows with the guide), and the
// rest of the frame besides them.
// BM_PlayFrameNullDevice times the same frames on a null reference device.
// BM_PlayFieldSoak walks ten minutes of the test clock and samples the
// resident memory each simulated minute.
#include "BalloonOutput.h"
#include "BenchClient.h"
#include "BenchDevice.h"
#include "BenchFieldSession.h"
#include "BenchMouse.h"
#include "BenchPlayWindows.h"
#include "BenchPixels.h"
#include "BenchRasterSplit.h"
#include "BenchRoutes.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaFieldEffectCl.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CTaskNetFrmCl.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "DrawFieldScene.h"
#include "DrawFieldSceneActors.h"
#include "DrawFieldSceneEffects.h"
#include "Effect/CEffectHolder.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSystemCl.h"
#include "ModeHelpers.h"
#include "SampleEffectFamilies.h"
#include "Ui/CGWUISystem.h"
#include "Ui/CGWVimmickFrame.h"
#include "WalkerCharaFiles.h"
#include "ZSortDrawListPool.h"
#include "loopback/HelpTrigger.h"
#include "t_ActorCreateInfo.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNRenderManager.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNTaskSys.h>
#include <layer/clock.h>

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWalkers = 200;
constexpr int kSpeakers = 20;
constexpr int kWindows = 10;
constexpr int kEffectEvery = 10;  // every tenth walker plays effects
constexpr uint32_t kFrameMs = BenchFieldSession::kFrameMs;
constexpr uint64_t kFirstUid = 0x3000000000ull;

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The field scene's layers drawn by parts: footprints, shadows and
// characters among them; the last layer without depth.
constexpr size_t kFootprintLayer = 5, kShadowLayer = 8, kCharacterLayer = 9, kLastLayer = 12;

// A layer's states as the scene sets them for its lists, or for the
// footprints, shadows and characters it draws after them (filtered).
void SetLayerStates(IDirect3DDevice9* device, size_t i, bool lists = true) {
  SetFieldLayerStates(device, i);
  if (!lists) {
    qvk::NDxSetSamplerState(device, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    qvk::NDxSetSamplerState(device, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  if (i == kLastLayer) {
    qvk::NDxSetRenderState(device, D3DRS_ZENABLE, FALSE);
    qvk::NDxSetRenderState(device, D3DRS_ZWRITEENABLE, FALSE);
  }
}

class PlayField {
 public:
  PlayField() {
    qvk::CNTaskSys& tasks = *m_context->m_pTaskSys;
    if (!m_session.Idle([&] {
          return tasks.FindTask(CTaskPlayMain::kTaskId) && tasks.FindTask(CTaskPlayMainDraw::kTaskId);
        }))
      m_session.Fail("no field tasks");
    m_step = static_cast<CTaskPlayMain*>(tasks.FindTask(CTaskPlayMain::kTaskId));
    m_draw = static_cast<CTaskPlayMainDraw*>(tasks.FindTask(CTaskPlayMainDraw::kTaskId));
    m_net = tasks.FindTask(CTaskNetFrmCl::kTaskId);
    m_floor = FindCurrentFloor();
    if (m_floor == nullptr || m_net == nullptr) m_session.Fail("no floor or network frame");
    m_session.Idle([] { return false; }, 120);  // past the fade-in
    Populate();
    OpenWindows();
    for (int i = 0; i < 60; ++i) {
      RunEffects();
      m_session.Idle([] { return false; }, 1);
      g_pGameInterface->m_pFileSys->WaitAll(true);
    }
    for (CActorCl* walker : m_walkers)
      if (walker->GetLook() == nullptr || !walker->GetLook()->IsReady())
        m_session.Fail("a walker has no look");
    CheckCharactersDraw();
    if (m_guide->GetPageState() != CGWVimmickFrame::kPageShown) m_session.Fail("the guide shows no page");
  }

  // What the frame loop does around the field's tasks: the clock, the file
  // system's finished loads, the network frame (with the servers' side) that
  // keeps the links alive, and new routes for idle walkers.
  void BetweenFrames() {
    layer::AdvanceTestClock(kFrameMs);
    g_pGameInterface->m_pFileSys->Update();
    m_session.m_servers.Pump();
    m_net->Exec(Info());
    for (CActorCl* walker : m_walkers)
      if (!walker->IsMoving()) m_routes.Route(*walker);
    RunEffects();
  }
  double Step() {
    const double start = ThreadMs();
    m_step->Exec(Info());
    return ThreadMs() - start;
  }
  void Draw() {
    qvk::CNRenderManager* renders = g_pGameInterface->m_pRenderMan;
    renders->ResetPackets();
    m_draw->Exec(Info());
    renders->Render(nullptr);
  }
  void Frame() {
    BetweenFrames();
    Step();
    Draw();
  }

  // The play screen's UI frame: the UI manager's update with the mouse
  // moving and clicking, then the UI drawn over the frame the field left.
  int OpenTableWindows() { return OpenEveryTableWindow(*m_context->m_pUIManager); }
  IDirect3DDevice9* Device() const { return g_pGameInterface->m_pGraphics->m_pd3dDevice; }
  void UiFrame(UiInput& input, int step) {
    StepBenchMouse(input, step, {0, 0, 800, 600}, kFrameMs);
    benchmark::DoNotOptimize(m_context->m_pUIManager->Update(input.Mapper(), false, false, 0));
    IDirect3DDevice9* device = Device();
    device->BeginScene();
    m_context->m_pUIManager->Draw(g_pGameInterface->m_pGraphics, 1);
    device->EndScene();
  }

  // The draw's parts once more, on the frame's state, in the field scene's
  // order and each under the states the scene gives it (the scene sets them
  // in its own file; they are repeated here, since a part drawn under other
  // states takes other paths of the rasteriser).
  struct Split {
    double clear = 0, batch = 0, footprints = 0, shadows = 0, characters = 0, effects = 0, balloons = 0,
           ui = 0;
    double Sum() const { return clear + batch + footprints + shadows + characters + effects + balloons + ui; }
  };
  void DrawParts(Split& sum) {
    IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
    CFloorDrawCtx& ctx = m_floor->m_DrawCtx;
    D3DVIEWPORT9 saved{};
    device->GetViewport(&saved);
    const RECT& rc = ctx.m_rcView;
    const D3DVIEWPORT9 view{
        DWORD(rc.left), DWORD(rc.top), DWORD(rc.right - rc.left), DWORD(rc.bottom - rc.top), 0.0f, 1.0f};
    device->SetViewport(&view);
    device->BeginScene();
    double t = ThreadMs();
    // The device draws a scene's draws when their pixels are needed: each
    // part's are drawn before its time is taken.
    const auto lap = [device, &t](double& part) {
      device->EndScene();
      device->BeginScene();
      part += Lap(t);
    };
    const D3DRECT area{rc.left, rc.top, rc.right, rc.bottom};
    device->Clear(1, &area, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    lap(sum.clear);
    SetFieldBaseStates(device);
    ctx.m_DrawBatch.ResetFrame();
    ClearZSortDrawLists(ctx.m_ListsA);
    ctx.m_DrawBatch.Draw(ctx.m_ListsA, ctx.m_FieldView, *m_floor->m_FieldMap, timeGetTime(),
                         ctx.m_dwDrawFlags);
    for (size_t i = 0; i < ctx.m_ListsA.size(); ++i) {
      SetLayerStates(device, i);
      ctx.m_ListsA[i]->Sort();
      ctx.m_ListsA[i]->Draw(reinterpret_cast<uintptr_t>(device));
    }
    lap(sum.batch);
    const CFieldMapData* map = m_floor->m_FieldMap->GetMapData();
    SetLayerStates(device, kFootprintLayer, false);
    m_context->m_pCharaFieldEffect->Draw(device, ctx.m_FieldView,
                                         map->GetLastMark2Layer() - map->GetObjectLayerPos());
    lap(sum.footprints);
    t_FieldSceneActors actors;
    CollectFieldSceneActors(*m_floor, m_context->m_pMyCharaData, false, actors);
    SetLayerStates(device, kShadowLayer, false);
    DrawFieldShadows(device, *m_floor, m_context->m_pMyCharaData->m_pShadows, actors);
    lap(sum.shadows);
    SetLayerStates(device, kCharacterLayer, false);
    DrawFieldCharacters(device, *m_floor, actors);
    ctx.m_TextEntries.Clear();
    QueueFieldLabels(*m_floor, actors, false);
    ctx.m_TextEntries.Draw(device);
    lap(sum.characters);
    DrawFieldEffectLayers(device, *m_floor, PrepareFieldEffects(device, *m_floor), 0, 7);
    lap(sum.effects);
    SetFieldOverheadStates(device);
    DrawFieldOverheads(device, *m_floor, actors, false);
    lap(sum.balloons);
    device->SetViewport(&saved);
    qvk::NDxSetRenderState(device, D3DRS_SPECULARENABLE, FALSE);
    m_context->m_pUISystem->Draw(g_pGameInterface->m_pGraphics, 1);
    lap(sum.ui);
    device->EndScene();
    m_drawn = actors.drawn.size();
    m_shadows = actors.shadows.size();
  }
  [[noreturn]] void Fail(const char* what) const { m_session.Fail(what); }
  void CheckCharactersDraw() {
    if (CharacterPixels() == 0) m_session.Fail("the characters drew nothing");
  }
  size_t RunningEffectObjects() const { return m_context->m_pEffectManager->GetSystem()->GetCount(); }

  size_t m_drawn = 0, m_shadows = 0;

 private:
  // The characters of the view alone on a cleared target.
  uint32_t CharacterPixels() {
    constexpr uint32_t kClear = 0xFF000000;
    IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    device->BeginScene();
    t_FieldSceneActors actors;
    CollectFieldSceneActors(*m_floor, m_context->m_pMyCharaData, false, actors);
    DrawFieldCharacters(device, *m_floor, actors);
    device->EndScene();
    return PaintedPixels(device, kClear);
  }

  static double Lap(double& t) {
    const double now = ThreadMs();
    const double lap = now - t;
    t = now;
    return lap;
  }
  qvk::t_NTaskFrameInfo Info() const { return {m_context->m_pTaskSys, true, true, 1, 0, kFrameMs}; }

  // Walkers over the whole town inside its wall, the first twenty speaking.
  void Populate() {
    CActorListCl& list = *m_floor->m_pActorList;
    const CFieldMapData* map = list.GetFieldMap();
    m_routes.SetArea(map, map->WorldToLattice({72.0f, 40.0f}), map->WorldToLattice({1464.0f, 470.0f}));
    for (int i = 0; i < kWalkers; ++i) {
      t_ActorCreateInfo info;
      info.m_qwUid = kFirstUid + static_cast<uint64_t>(i);
      info.m_dwKind = CActorCl::KIND_PC;
      info.m_dwFloorId = m_floor->m_dwFloorId;
      const POINT p = m_routes.RandomPoint();
      info.m_nCellX = p.x;
      info.m_nCellY = p.y;
      info.m_nMotion = zorvtest::kWalkerWait;
      CActorCl* actor = list.Create(info);
      if (actor == nullptr) m_session.Fail("a walker was refused");
      actor->m_dwServerFlags |= 4;  // always near enough to be seen
      m_walkers.push_back(actor);
      m_routes.Route(*actor);
      if (i < kSpeakers) PutActorChatLine(info.m_qwUid, 0, 0, 0, u"こんにちは、町の広場で会いましょう");
    }
  }
  // The guide with the field's help page in its balloon, and ten windows of
  // the play screen's table besides it.
  void OpenWindows() {
    CGWUIManager& ui = *m_context->m_pUIManager;
    m_guide = dynamic_cast<CGWVimmickFrame*>(ui.GetPlayWindow(kWndVimmick));
    if (m_guide == nullptr || !m_guide->QueueHelpRequest(1, int32_t(loopback::kFieldHelpPage), 0))
      m_session.Fail("the guide took no page");
    if (::OpenTableWindows(ui, kWindows, kWndVimmick) != kWindows) m_session.Fail("too few play windows");
  }
  // Every tenth walker starts the next sample effect family once its last one ended.
  void RunEffects() {
    for (size_t i = 0; i < m_walkers.size(); i += kEffectEvery) {
      CActorCl& walker = *m_walkers[i];
      if (!walker.GetEffectHolder(1)->IsIdle()) continue;
      const uint32_t effect = zorvtest::kFirstFamilyEffect + m_nextEffect++ % zorvtest::kEffectFamilies;
      walker.StartEffect(1, effect, true, 1, 0, qvk::CNVec3(0.0f, 24.0f, 0.0f), qvk::CNVec3(1.0f, 1.0f, 1.0f),
                         0);
    }
  }

  // The look of every character written beside the sample data.
  BenchFieldSession m_session{"bench_PlayFrame", [](ScratchFolder& folder) {
                                zorvtest::WriteWalkerChara(folder, "data");
                                zorvtest::WriteWalkerPartIds(folder, "data");
                              }};
  CGameContextCl* m_context = m_session.m_context;
  CTaskPlayMain* m_step = nullptr;
  CTaskPlayMainDraw* m_draw = nullptr;
  qvk::CNTask* m_net = nullptr;
  CFloorCl* m_floor = nullptr;
  BenchRoutes m_routes{50};
  std::vector<CActorCl*> m_walkers;
  CGWVimmickFrame* m_guide = nullptr;
  uint32_t m_nextEffect = 0;
};

// The field lives from the first benchmark that needs it until main ends it.
std::unique_ptr<PlayField>& FieldSlot() {
  static std::unique_ptr<PlayField> field;
  return field;
}

PlayField& TheField() {
  std::unique_ptr<PlayField>& field = FieldSlot();
  if (!field) field = std::make_unique<PlayField>();
  return *field;
}

// The timed frames: the step and the draw; the draw's parts run again
// between them for the counters, with the device's settings a frame makes
// and what it drew, which tell that two devices ran the same frames.
void TimePlayFrames(benchmark::State& state, PlayField& field) {
  double step = 0, frame = 0, sets = 0;
  PlayField::Split split;
  RasterSplit raster;
  for (auto _ : state) {
    state.PauseTiming();
    field.BetweenFrames();
    const int setsBefore = DeviceStateSets();
    state.ResumeTiming();
    const double start = ThreadMs();
    step += field.Step();
    raster.Begin();
    field.Draw();
    raster.End();
    frame += ThreadMs() - start;
    state.PauseTiming();
    sets += DeviceStateSets() - setsBefore;
    field.DrawParts(split);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["step_ms"] = step / n;
  state.counters["clear_ms"] = split.clear / n;
  state.counters["batch_ms"] = split.batch / n;
  state.counters["footprints_ms"] = split.footprints / n;
  state.counters["shadows_ms"] = split.shadows / n;
  state.counters["chars_ms"] = split.characters / n;
  state.counters["effects_ms"] = split.effects / n;
  state.counters["balloons_ms"] = split.balloons / n;
  state.counters["ui_ms"] = split.ui / n;
  // What the parts do not hold: the render packet, the view, the state
  // settings, the empty second lists. Negative when the frame, whose parts
  // the device draws together, leaves out more covered pixels than the parts
  // drawn apart do.
  state.counters["rest_ms"] = (frame - step - split.Sum()) / n;
  state.counters["state_sets"] = sets / n;
  state.counters["drawn"] = double(field.m_drawn);
  state.counters["shadows"] = double(field.m_shadows);
  state.counters["effect_objects"] = double(field.RunningEffectObjects());
  state.counters["rss_mb"] = ResidentMegabytes();
  raster.Tell(state);
}

void BM_PlayFrame(benchmark::State& state) {
  UseBenchRasterThreads(state.range(0));
  PlayField& field = TheField();
  // The same frames give the same pixels: the digest of the first frame lets
  // a speed-up be checked against the code before it (run this benchmark
  // alone; ZORV_BENCH_PPM names a file for the picture).
  static bool s_told = false;
  if (!s_told) {
    s_told = true;
    field.Frame();
    TellBackBufferDigest("BM_PlayFrame after the first frame", field.Device());
  }
  TimePlayFrames(state, field);
}
// Wall time; the processor time is the process's: the raster threads draw too.
BENCHMARK(BM_PlayFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Ten minutes of the test clock; the resident megabytes at each minute.
void BM_PlayFieldSoak(benchmark::State& state) {
  PlayField& field = TheField();
  constexpr uint32_t kMinuteFrames = 60000 / kFrameMs;
  for (auto _ : state) {
    std::vector<double> samples{ResidentMegabytes()};
    for (int minute = 1; minute <= 10; ++minute) {
      for (uint32_t f = 0; f < kMinuteFrames; ++f) field.Frame();
      samples.push_back(ResidentMegabytes());
    }
    for (size_t m = 0; m < samples.size(); ++m) state.counters["rss_m" + std::to_string(m)] = samples[m];
    state.counters["growth_mb"] = samples.back() - samples[1];
  }
}
BENCHMARK(BM_PlayFieldSoak)->Iterations(1)->Unit(benchmark::kSecond);

// The play screen's UI frame in the field with every window of its table open
// at once (after the play frame's benchmarks: they keep their own windows).
void BM_PlayScreenUiFrame(benchmark::State& state) {
  UseBenchRasterThreads(state.range(0));
  PlayField& field = TheField();
  const int open = field.OpenTableWindows();
  UiInput input;
  int step = 0;
  for (int i = 0; i < 10; ++i) field.UiFrame(input, step++);  // textures and glyphs made
  // The same frames give the same pixels: the digest of the first run lets a
  // change to the drawing be checked against the code before it (run this
  // benchmark alone; ZORV_BENCH_PPM names a file for the picture).
  static bool s_told = false;
  if (!s_told) {
    s_told = true;
    const uint64_t digest = BackBufferDigest(field.Device(), std::getenv("ZORV_BENCH_PPM"));
    std::fprintf(stderr, "BM_PlayScreenUiFrame (%d raster threads): back buffer after 10 frames %016llx\n",
                 layer::d3d9control::RasterThreadCount(), static_cast<unsigned long long>(digest));
  }
  RasterSplit raster;
  raster.Begin();
  for (auto _ : state) field.UiFrame(input, step++);
  raster.End();
  raster.Tell(state);
  state.counters["open_windows"] = open;
  state.counters["table_rows"] = double(kPlayWindowCount);
}
BENCHMARK(BM_PlayScreenUiFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same UI frames on a null reference device, which takes the calls and
// draws nothing: the UI manager's own update and draw, without the
// rasterising (after the field's benchmarks that need pixels).
void BM_PlayScreenUiFrameNullDevice(benchmark::State& state) {
  PlayField& field = TheField();
  const int open = field.OpenTableWindows();
  if (!RecreateDevice(D3DDEVTYPE_NULLREF)) field.Fail("no null reference device");
  UiInput input;
  int step = 0;
  ReloadFrames([&] { field.UiFrame(input, step++); });  // glyphs made again too
  for (auto _ : state) field.UiFrame(input, step++);
  state.counters["open_windows"] = open;
  if (!RecreateDevice(D3DDEVTYPE_HAL)) field.Fail("the device did not come back");
}
BENCHMARK(BM_PlayScreenUiFrameNullDevice)->Unit(benchmark::kMillisecond);

// BM_PlayFrame's frames on a null reference device: the field's and the UI's
// own work without the rasterising (run alone with BM_PlayFrame, as
// --benchmark_filter=BM_PlayFrame does, for the same windows: the screen's
// benchmarks open more). The drawing device comes back after it, and the
// characters must draw on it again.
void BM_PlayFrameNullDevice(benchmark::State& state) {
  PlayField& field = TheField();
  if (!RecreateDevice(D3DDEVTYPE_NULLREF)) field.Fail("no null reference device");
  ReloadFrames([&] { field.Frame(); });
  TimePlayFrames(state, field);
  if (!RecreateDevice(D3DDEVTYPE_HAL)) field.Fail("the device did not come back");
  ReloadFrames([&] { field.Frame(); });
  field.CheckCharactersDraw();
}
BENCHMARK(BM_PlayFrameNullDevice)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// The client is closed before main returns: at the process's end the main
// thread's thread-locals (the platform's thread state among them) are gone,
// and the close's waits would never wake.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  FieldSlot().reset();
  benchmark::Shutdown();
  return 0;
}
