// A new user's run on the headless host with the sample data, each run in a
// fresh process: the time from the client's start to the first frame the
// title draws (goal under 1 s), and the resident memory once the field is
// entered through the loopback servers with the play data a character select
// leaves, after two seconds there (goal under 250 MB). Three runs each; the
// counters give min / median / max.
#include "DirectPlayIn.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "BenchClient.h"
#include "BenchFieldSession.h"
#include "CZorvAppCl.h"
#include "GameModes.h"
#include "SampleData.h"
#include "ScratchFolder.h"
#include "loopback/LoopbackServers.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/headless.h>
#include <winsock2.h>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Frames (with the step between them) until done or the limit; false at the limit.
bool IdleUntil(CZorvAppCl& app, const std::function<bool()>& done, double limitSeconds,
               const std::function<void()>& step = [] {}) {
  const Clock::time_point start = Clock::now();
  while (!done()) {
    if (Seconds(start) > limitSeconds) return false;
    step();
    app.OnIdle();
  }
  return true;
}


// Seconds from the start to the title's first presented frame; -1 on failure.
double StartToTitleFrame() {
  ScratchFolder folder;
  std::string error;
  if (!WriteSampleData(folder.Path(), error)) return -1;
  const Clock::time_point start = Clock::now();
  CZorvAppCl app;
  if (!app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr)) return -1;
  HWND window = app.m_pMainWnd->m_hWnd;
  int framesBefore = 0;
  const bool drawn = IdleUntil(
      app,
      [&] {
        const int count = layer::headless::LastPresentedFrame(window).count;
        if (BenchGameMode() != kModeFirstTitle) framesBefore = count;
        return BenchGameMode() == kModeFirstTitle && count > framesBefore;
      },
      10.0);
  const double seconds = Seconds(start);
  CloseClient(app);
  return drawn ? seconds : -1;
}

// Megabytes resident two seconds into the field; -1 on failure.
double ResidentInField() {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  loopback::CLoopbackServers servers;
  loopback::t_LoopbackSettings settings;
  settings.m_MasterHost = "127.0.0.2";
  std::string error;
  if (!servers.Start(settings, error)) return -1;
  servers.m_Game.m_dwWalkerPeriodMs = 8000;  // as in a local run
  ScratchFolder folder;
  const std::string status =
      "127.0.0.1:" + std::to_string(servers.StatusUdpPort()) + "," + std::to_string(servers.StatusTcpPort());
  if (!WriteSampleData(folder.Path(), error, std::u16string(status.begin(), status.end()))) return -1;
  CZorvAppCl app;
  if (!app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr)) return -1;
  const auto pump = [&] { servers.Pump(); };
  const e2e::UntilFn until = [&](const std::function<bool()>& done) { return IdleUntil(app, done, 20.0, pump); };
  const bool ok =
      until([] { return BenchGameMode() == kModeFirstTitle; }) && e2e::EnterFieldDirectly(servers, until);
  const Clock::time_point inField = Clock::now();
  IdleUntil(app, [&] { return Seconds(inField) > 2.0; }, 3.0, pump);
  const double megabytes = ResidentMegabytes();
  CloseClient(app);
  WSACleanup();
  return ok ? megabytes : -1;
}

// The measure taken in a child process; -1 when it failed there.
double InChild(double (*measure)()) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const double value = measure();
    const ssize_t written = write(fds[1], &value, sizeof value);
    _exit(written == sizeof value ? 0 : 1);
  }
  close(fds[1]);
  double value = -1;
  if (pid < 0 || read(fds[0], &value, sizeof value) != sizeof value) value = -1;
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return value;
}

// The measures of the runs as counters; a measure in seconds is also the iteration's time.
void Runs(benchmark::State& state, double (*measure)(), const char* unit) {
  const bool bSeconds = std::string(unit) == "s";
  std::vector<double> values;
  for (auto _ : state) {
    const double value = InChild(measure);
    if (value < 0) {
      state.SkipWithError("the run failed");
      return;
    }
    values.push_back(value);
    if (bSeconds) state.SetIterationTime(value);
  }
  std::sort(values.begin(), values.end());
  state.counters[std::string("min_") + unit] = values.front();
  state.counters[std::string("median_") + unit] = values[values.size() / 2];
  state.counters[std::string("max_") + unit] = values.back();
}

void BM_StartToTitleFrame(benchmark::State& state) {
  Runs(state, StartToTitleFrame, "s");
}
BENCHMARK(BM_StartToTitleFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResidentInField(benchmark::State& state) {
  Runs(state, ResidentInField, "MB");
}
BENCHMARK(BM_ResidentInField)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
