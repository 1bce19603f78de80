// The client's start-up on the headless host with the sample data: the time
// from the application's initialisation to its first presented frame, and
// the resident memory after 5 seconds of frames. Goals: under 1 s, under
// 200 MB.
#include "BenchClient.h"
#include "CZorvAppCl.h"
#include "SampleData.h"

#include <layer/headless.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A run folder with the sample data, made the current folder for the run.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "zorv-bench-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    std::string error;
    if (!WriteSampleData(m_path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    fs::current_path(m_path);
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(m_path, ignored);
  }

 private:
  fs::path m_path;
};


// Starts the client and runs frames until the first one is presented; false
// (after the clean-up) when the start-up failed or no frame came within 10 s.
bool StartToFirstFrame(CZorvAppCl& app) {
  if (app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr)) {
    HWND window = app.m_pMainWnd->m_hWnd;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit) {
      if (layer::headless::LastPresentedFrame(window).count != 0) return true;
      app.OnIdle();
    }
  }
  app.ExitInstance();
  return false;
}


// Each iteration: a fresh client to its first presented frame (timed), then
// `running` with it and its close (not timed).
template <class Running>
void RunIterations(benchmark::State& state, Running running) {
  RunFolder folder;
  for (auto _ : state) {
    layer::headless::Reset();
    CZorvAppCl app;
    if (!StartToFirstFrame(app)) {
      state.SkipWithError("no frame");
      break;
    }
    state.PauseTiming();
    running(app);
    CloseClient(app);
    state.ResumeTiming();
  }
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  RunIterations(state, [](CZorvAppCl&) {});
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ResidentAfterFiveSeconds(benchmark::State& state) {
  RunIterations(state, [&state](CZorvAppCl& app) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) app.OnIdle();
    state.counters["resident_MB"] = ResidentMegabytes();
  });
}
BENCHMARK(BM_ResidentAfterFiveSeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
