// The client on the headless host in one process, with the sample data and
// the loopback servers pumped between its frames under the test clock; the
// user's clicks and keys posted to the main window as a desktop delivers
// them. Shared by the headless session and its soak.
#pragma once

#include "SessionScreens.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetContextCl.h"
#include "CZorvAppCl.h"

#include "GameFrame.h"
#include "SampleData.h"
#include "ScratchFolder.h"
#include "ClientProcess.h"
#include "loopback/LoopbackServers.h"
#include "net/NetTestPeer.h"

#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/clock.h>
#include <layer/headless.h>
#include <layer/headless_input.h>
#include <dinput.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class HeadlessClient : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    loopback::t_LoopbackSettings settings;
    settings.m_MasterHost = "127.0.0.2";
    std::string error;
    ASSERT_TRUE(servers->Start(settings, error)) << error;
    servers->m_Master.m_bAnyAccount = true;
    servers->m_Master.m_Characters.resize(2);
    servers->m_Master.m_nFreeSlots = 1;
    const std::string status = "127.0.0.1:" + std::to_string(servers->StatusUdpPort()) + "," +
                               std::to_string(servers->StatusTcpPort());
    ASSERT_TRUE(WriteSampleData(folder.Path(), error, std::u16string(status.begin(), status.end()))) << error;
    // Exact colours at the click points: a 32-bit back buffer does not dither.
    folder.Write("userdata/gameoption.ini", "[GameProperty]\r\nFrameBufferDepth=32\r\n");
    threadsBefore = Threads();
    app = std::make_unique<CZorvAppCl>();
    ASSERT_TRUE(app->InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    window = app->m_pMainWnd->m_hWnd;
    layer::headless::Focus(window, true);
    // The world's master server listens on a port of the system's choosing.
    CNetContextCl* net = GetNetContext();
    ASSERT_NE(net, nullptr);
    net->Term();
    net->SetMasterPort(servers->MasterPort());
    ASSERT_TRUE(net->StartNet());
  }
  void TearDown() override {
    if (app != nullptr && g_pGameInterface != nullptr) CloseWithoutQuestion();
    app.reset();
    layer::UseTestClock(false);
    layer::headless::Reset();
  }

  // One frame of one step after the window's messages and one pump of the
  // servers; one frame a second is drawn (drawing is most of a step's time).
  void Frame() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (servers != nullptr) servers->Pump();
    layer::AdvanceTestClock(16);
    zorvtest::StepGameFrame({.drawn = ++steps % 60 == 0});
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  bool Until(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  // The call (a close that waits for the servers' answers) while a second thread pumps them.
  int WhileServersRun(const std::function<int()>& call) {
    std::atomic<bool> done{false};
    std::thread pump([&] {
      while (!done && servers != nullptr) {
        servers->Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    const int result = call();
    done = true;
    pump.join();
    return result;
  }

  // The window closed with the question's default answer, Yes.
  void ExpectClosedCleanly() {
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, WhileServersRun([&] { return app->Run(); }));
    app->m_Log.Flush(0);
    EXPECT_NE(std::u16string::npos,
              zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log").find(u" log end. "));
    app.reset();
    // A worker that has returned may still be releasing its memory: give it
    // a bounded moment to be gone.
    for (int i = 0; i < 200 && Threads() != threadsBefore; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threadsBefore, Threads());
  }
  // The window closed with no question asked; the loop's result.
  int CloseWithoutQuestion() {
    const int result = WhileServersRun([&] {
      app->m_bConfirmClose = 0;
      PostMessageA(window, WM_CLOSE, 0, 0);
      return app->Run();
    });
    app.reset();
    return result;
  }
  static size_t Threads() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
  }

  CGameContextCl* Context() const { return GetGameContext(); }
  uint32_t Mode() const { return Context()->m_pTaskSys->GetTaskCtrl()->GetMode(); }
  // The desktop's events of a click or a key: the window's messages and the
  // input devices' state.
  void Click(const Point& point) {
    const Point at = PointerAt(point);
    ClickAt(at.x, at.y);
  }
  // The pointer itself at (x, y); button 0 left, 1 right.
  void ClickAt(int x, int y, int button = 0) {
    layer::headless::MouseMove(window, x, y);
    for (int i = 0; i < 3; ++i) Frame();
    for (bool down : {true, false}) {
      layer::headless::MouseButton(window, button, down, x, y);
      layer::headless::DeviceMouseButton(button, down);
      for (int i = 0; i < 3; ++i) Frame();
    }
  }
  // A key by its virtual-key code and, when the game reads it from the
  // keyboard device too, its DirectInput code.
  void Key(BYTE vk, BYTE dik = 0, const std::string& text = {}) {
    layer::headless::Key(window, vk, true, text);
    if (dik != 0) layer::headless::DeviceKey(dik, true);
    Frame();
    layer::headless::Key(window, vk, false);
    if (dik != 0) layer::headless::DeviceKey(dik, false);
    Frame();
  }
  // Letters as typed text (the edit controls take characters).
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<BYTE>(std::toupper(static_cast<unsigned char>(c))), 0, std::string(1, c));
  }
  std::vector<loopback::t_ClientMessage> Sent(const std::vector<loopback::t_ClientMessage>& log, uint16_t type) {
    std::vector<loopback::t_ClientMessage> found;
    for (const loopback::t_ClientMessage& m : log)
      if (m.m_ushType == type) found.push_back(m);
    return found;
  }

  nettest::WinsockSession winsock;
  std::unique_ptr<loopback::CLoopbackServers> servers = std::make_unique<loopback::CLoopbackServers>();
  ScratchFolder folder;
  std::unique_ptr<CZorvAppCl> app;
  HWND window = nullptr;
  int steps = 0;
  size_t threadsBefore = 0;
};

}  // namespace e2e
