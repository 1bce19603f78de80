// The running client beside the loopback servers: its network context moved
// onto the loopback master's port and logged in, the sample town in its data
// folder, and the play session that the character select leaves. Frames pump
// the servers before each client frame; waits are bounded.
#pragma once

#include "../shell/ShellFixture.h"

#include "ActorMessages.h"
#include "CActorManagerCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "FieldEffectFiles.h"
#include "GameModes.h"
#include "PlayInMode.h"
#include "SampleBattleMarks.h"
#include "SampleTown.h"
#include "loopback/LoopbackServers.h"
#include "net/NetTestPeer.h"

#include <Gam_CNFileSys.h>
#include <NF1_CNetFrmCl.h>
#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>
#include <layer/clock.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace playintest {

constexpr uint64_t kCharaId = 0x1000000001ull;
constexpr uint32_t kRoom = 3;
constexpr uint32_t kSelectWord = 0x5E1EC7;
constexpr uint64_t kOtherId = 0x2000000002ull;

class PlayInTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    clockStepMs = 16;
    std::string error;
    ASSERT_TRUE(servers.Start(loopback::t_LoopbackSettings{}, error)) << error;
  }

  void TearDown() override {
    ShellTest::TearDown();
    layer::UseTestClock(false);
  }

  // The client at its title, logged in at the loopback master, with the
  // play session of a chosen character.
  void StartLoggedIn() {
    // A 32-bit back buffer: the 16-bit one dithers the tiles' colours.
    Start("FrameBufferDepth=32\r\n");
    zorvtest::WriteSampleTown(*folder_, "data");
    zorvtest::WriteBalloonFrameFiles(*folder_, "data");
    zorvtest::WriteFootprintFiles(*folder_, "data");
    zorvtest::WriteSampleBattleMarks(*folder_, "data");  // a battle shows its ground mark
    ASSERT_TRUE(FramesUntilMode(2, 200));
    net = GetNetContext();
    ASSERT_NE(net, nullptr);
    net->Term();
    net->SetMasterPort(servers.MasterPort());
    ASSERT_TRUE(net->StartNet());
    net->m_pNetCtl->SetProtectTextFunc(ProtectText);
    qvk::CNNetCtlCL1& ctl = *net->m_pNetCtl;
    ctl.ConnectClToMs("127.0.0.1");
    ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK; }));
    ctl.LoginClToMs("player", "zorv");
    ASSERT_TRUE(Until([&] { return ctl.GetLoginStatus() != qvk::NETFRMCL1_LOGIN_STS_EXEC; }));
    ASSERT_EQ(1, ctl.GetLoginStatus());
    CPlaySessionCl& session = *Context()->m_pPlaySession;
    session.m_qwCharaId = kCharaId;
    for (uint32_t i = 0; i < 5; ++i) session.m_adwWords[i] = 11 + i;
    session.m_dwSelectWord = kSelectWord;
    session.m_dwSelectDataWord = kRoom;
  }
  void EnterPlayIn() { ASSERT_TRUE(RequestPlayInMode(Context()->m_pTaskSys)); }
  // Logged in, through play-in into the field with its step and drawing
  // running, past the fade-in.
  void EnterField() {
    StartLoggedIn();
    EnterPlayIn();
    ASSERT_TRUE(Until([&] {
      return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId) &&
             HasTask(CTaskPlayMainDraw::kTaskId);
    }));
    for (int i = 0; i < 40; ++i) PumpFrame();
  }

  // Another player, "ボブ", appears (59) on the lattice point of the own
  // floor; null when the client does not take it in.
  CActorCl* AppearOther(int32_t cellX, int32_t cellY) {
    zorvtest::t_ActorBase base;
    base.kind = 1;
    base.uid = kOtherId;
    base.cellX = cellX;
    base.cellY = cellY;
    base.name = u"ボブ";
    servers.m_Game.SendTo(0, zorvtest::ActorAppearMessage(0, base.uid, servers.m_Game.m_dwFloorId,
                                                          {zorvtest::ActorBaseRecord(base)}));
    CActorManagerCl& actors = *Context()->m_pActorManager;
    Until([&] { return actors.Find(kOtherId) != nullptr; }, 200);
    return actors.Find(kOtherId);
  }

  // The host's mouse at the window point (its events reach the cursor once
  // the queue is looked at), then a frame.
  void PointAt(int x, int y) {
    layer::headless::MouseMove(window_, x, y);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    PumpFrame();
  }
  // The frame presented once the queued loads (banks, then their images)
  // have arrived in the frames; a load that never arrives fails the test.
  std::vector<uint32_t> Shown() {
    const qvk::CNFileSys& files = *g_pGameInterface->m_pFileSys;
    for (int i = 0; i < 3; ++i) PumpFrame();
    EXPECT_TRUE(Until([&] { return files.GetRequestNum() == 0; }, 600)) << "a load never arrived";
    PumpFrame();
    return layer::headless::LastPresentedFrame(window_).pixels;
  }

  void PumpFrame() {
    servers.Pump();
    if (clockStepMs != 0) layer::AdvanceTestClock(clockStepMs);
    Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  bool Until(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) PumpFrame();
    return done();
  }
  // Runs the call while a second thread pumps the servers: leaving the field
  // ends the session in stages, waiting for the servers' answers.
  template <class Call>
  auto WhileServersRun(Call call) {
    std::atomic<bool> done{false};
    std::thread pump([&] {
      while (!done) {
        servers.Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    const auto result = call();
    done = true;
    pump.join();
    return result;
  }
  int CloseWithServers() {
    return WhileServersRun([&] { return Close(); });
  }
  // Client frames only (the servers run elsewhere) until done.
  bool FramesUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      if (clockStepMs != 0) layer::AdvanceTestClock(clockStepMs);
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // The game server's messages of a type, decoded.
  std::vector<loopback::t_ClientMessage> GameMessages(uint16_t type) const {
    std::vector<loopback::t_ClientMessage> found;
    for (const loopback::t_ClientMessage& m : servers.m_Game.m_Log)
      if (m.m_ushType == type) found.push_back(m);
    return found;
  }

  // The one message of the type that reached the game server (waited for a
  // few frames), with its header's type and size checked against the size
  // given; empty when there is none or more than one.
  std::vector<uint8_t> OnlyGameMessage(uint16_t type, size_t size) {
    Until([&] { return !GameMessages(type).empty(); }, 200);
    const auto found = GameMessages(type);
    EXPECT_EQ(found.size(), 1u) << "messages of type " << type;
    if (found.size() != 1) return {};
    const std::vector<uint8_t>& m = found[0].m_Bytes;
    EXPECT_EQ(m.size(), size);
    EXPECT_EQ(qvk::NGetLE16(&m[1]), type);
    EXPECT_EQ(qvk::NGetLE16(&m[3]), size);
    return m.size() == size ? m : std::vector<uint8_t>{};
  }

  // The engine login's protected text record of 70 bytes, as the client
  // writes it.
  static int ProtectText(BYTE* pRecord, const char* pszText) {
    qvk::TNSecureStrBuff<65> record;
    const int n = record.SetString(pszText);
    std::memcpy(pRecord, &record, sizeof record);
    return n;
  }

  // With the test clock, how far each frame moves it.
  uint32_t clockStepMs = 0;
  nettest::WinsockSession winsock;
  loopback::CLoopbackServers servers;
  CNetContextCl* net = nullptr;
};

}  // namespace playintest
