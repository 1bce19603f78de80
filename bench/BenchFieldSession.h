// The client of a benchmark that plays in the field: started on the headless
// host with the sample data and the test clock, in the sample town through
// the loopback servers and past the fade-in; closed at the end.
#pragma once

#include "BenchClient.h"
#include "CGameContextCl.h"
#include "DirectPlayIn.h"
#include "GameModes.h"
#include "SampleData.h"
#include "ScratchFolder.h"
#include "loopback/LoopbackServers.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/clock.h>
#include <winsock2.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

inline uint32_t BenchGameMode() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pTaskSys->GetTaskCtrl()->GetMode() : 0;
}

class BenchFieldSession {
 public:
  static constexpr uint32_t kFrameMs = 16;

  // pszProgram names the program in its failures; files adds to the sample
  // data before the client starts.
  BenchFieldSession(const char* pszProgram, const std::function<void(ScratchFolder&)>& files)
      : m_pszProgram(pszProgram) {
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    WSAStartup(MAKEWORD(2, 2), &m_wsa);
    loopback::t_LoopbackSettings settings;
    settings.m_MasterHost = "127.0.0.2";
    std::string error;
    if (!m_servers.Start(settings, error)) Fail(error.c_str());
    if (!WriteSampleData(m_folder.Path(), error)) Fail(error.c_str());
    files(m_folder);
    if (!m_app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr))
      Fail("the client did not start");
    const e2e::UntilFn until = [&](const std::function<bool()>& done) { return Idle(done); };
    if (!until([] { return BenchGameMode() == kModeFirstTitle; })) Fail("no title");
    if (!e2e::EnterFieldDirectly(m_servers, until)) Fail("the field was not entered");
    m_context = GetGameContext();
  }
  ~BenchFieldSession() {
    // Leaving the field ends the session in stages that wait for the
    // servers' answers, on the real clock.
    layer::UseTestClock(false);
    // The client bounds that wait itself; should it still hang, past 20
    // seconds the benchmark says so and ends, its figures already written.
    std::atomic<bool> closed{false};
    std::thread pump([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!closed) {
        m_servers.Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (std::chrono::steady_clock::now() < limit) continue;
        std::fprintf(stderr, "%s: the client did not end its session within 20 s\n", m_pszProgram);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder.Path(), ignored);
        std::fflush(nullptr);
        _exit(1);
      }
    });
    CloseClient(m_app);
    closed = true;
    pump.join();
    WSACleanup();
  }
  BenchFieldSession(const BenchFieldSession&) = delete;
  BenchFieldSession& operator=(const BenchFieldSession&) = delete;

  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "%s: %s\n", m_pszProgram, what);
    std::abort();
  }
  // Client frames with the servers pumped and the clock on between them,
  // until done or the frames have run; done's last answer.
  bool Idle(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      m_servers.Pump();
      layer::AdvanceTestClock(kFrameMs);
      m_app.OnIdle();
    }
    return done();
  }

  loopback::CLoopbackServers m_servers;
  CGameContextCl* m_context = nullptr;

 private:
  const char* m_pszProgram;
  WSADATA m_wsa{};
  ScratchFolder m_folder;
  CZorvAppCl m_app;
};
