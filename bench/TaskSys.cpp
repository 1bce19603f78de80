// The per-frame cost of the engine's scheduling: one walk of a task system
// holding 1,000 tasks, and one ExecFrame of the game object when no step is
// due (the idle hook's usual case between display periods): a real frame on
// the real clock, its sleep included, beside the bookkeeping alone.
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>

#include <layer/clock.h>

#include <benchmark/benchmark.h>

namespace {

class CountingTask : public qvk::CNTask {
 public:
  explicit CountingTask(uint64_t* pCount) : m_pCount(pCount) {}
  void Exec(const qvk::t_NTaskFrameInfo&) override { ++*m_pCount; }

 private:
  uint64_t* m_pCount;
};

void BM_TaskSysStep1000(benchmark::State& state) {
  qvk::CNTaskSys sys;
  uint64_t count = 0;
  for (uint32_t id = 1; id <= 1000; ++id) sys.AddTask(id, new CountingTask(&count), 0);
  const qvk::t_NTaskFrameInfo info{&sys, true, true, 1, 0, 16};
  for (auto _ : state) sys.Exec(info);
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(static_cast<int64_t>(count));
}
BENCHMARK(BM_TaskSysStep1000);

// Presents every frame, so only the 1 ms sleep remains.
class IdleGame : public qvk::CNBaseGame {
 public:
  bool SkipFrameWait() override { return true; }
};

// A frame as the game runs it: the real clock and a real sleep. A step falls
// due now and then, but with no tasks it adds nothing to the frame.
void BM_ExecFrameRealClock(benchmark::State& state) {
  IdleGame game;
  game.Init();
  game.ResetFrameClock();
  for (auto _ : state) game.ExecFrame();
  benchmark::DoNotOptimize(game.GetFrameCounter());
}
BENCHMARK(BM_ExecFrameRealClock)->UseRealTime();

// The bookkeeping alone: the test clock turns the sleep into a clock move,
// and is put back before each frame so that no step ever becomes due.
void BM_ExecFrameNoDueStep(benchmark::State& state) {
  layer::UseTestClock(true);
  constexpr uint32_t kTime = 1000000;
  layer::SetTestClock(kTime);
  IdleGame game;
  game.Init();
  game.ResetFrameClock();
  uint32_t frames = 0;
  for (auto _ : state) {
    layer::SetTestClock(kTime);
    game.ExecFrame();
    if (++frames % 4096 == 0) {
      // The record of sleeps would otherwise grow with every frame.
      state.PauseTiming();
      layer::TakeTestClockSleeps();
      state.ResumeTiming();
    }
  }
  layer::TakeTestClockSleeps();
  benchmark::DoNotOptimize(game.GetFrameCounter());
  layer::UseTestClock(false);
}
BENCHMARK(BM_ExecFrameNoDueStep);

}  // namespace
