// The login and character screens as the process "main" runs them, against
// the loopback servers: the title-side fixture with the login screens'
// messages, the status address of the loopback status service, a started
// network context whose master port is the loopback master's, and helpers
// that pump client and servers step by step.
#pragma once

#include "../title/TitleScreenFixture.h"
#include "../ui/CellFont.h"

#include "CLoginSettingCl.h"
#include "CNetContextCl.h"
#include "LogCapture.h"
#include "LoginDataFiles.h"
#include "loopback/LoopbackServers.h"

#include <NF1_CNetFrmCl.h>
#include <winsock2.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace logintest {

using namespace zorvtest;

class LoginFixture : public titletest::TitleScreenFixture {
 protected:
  void SetUp() override {
    WSADATA wsa;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
    loopback::t_LoopbackSettings settings;
    // The client turns 127.0.0.1 into this machine's address: the world has one of its own.
    settings.m_MasterHost = "127.0.0.2";
    std::string error;
    ASSERT_TRUE(servers.Start(settings, error)) << error;
    TitleScreenFixture::SetUp();
    // Message boxes measure their text with the UI's default font.
    gi.m_pFontMan = new qvk::CNFontManager(nullptr);
    gi.m_pFontMan->AddFont(uitest::kCellFontID, qvk::TNref_ptr<qvk::CNFont>(new uitest::CellFont));
    log = std::make_unique<LogCapture>(folder.Path());
    auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->FindProcessByName("main"));
    ASSERT_NE(process, nullptr);
    net = process->m_pNetContext;
    ASSERT_NE(net, nullptr);
    ASSERT_TRUE(net->Create());
    net->SetMasterPort(servers.MasterPort());
    ASSERT_TRUE(net->StartNet());
  }
  void TearDown() override {
    TitleScreenFixture::TearDown();
    log.reset();
    WSACleanup();
  }
  std::vector<Sms2Message> ExtraMessages() override { return LoginMessages(); }
  void WriteExtraFiles() override {
    const std::string address = "127.0.0.1:" + std::to_string(servers.StatusUdpPort()) + "," +
                                std::to_string(servers.StatusTcpPort());
    folder.Write("data/resource/zorvmsg2_jp.sms",
                 StatusAddressTable(std::u16string(address.begin(), address.end())));
  }

  // One step of client and servers.
  void Pump(uint32_t ms = 16) {
    servers.Pump();
    net->Update();
    Step(ms);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Pumps until the condition holds (a bounded number of steps).
  bool Until(const std::function<bool()>& done, int steps = 3000) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      Pump();
    }
    return done();
  }
  CGWBase* Frame(uint32_t id) { return ui->FindTopLevelByCtrlID(id); }
  CGWBase* Control(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* frame = Frame(frameId);
    return frame != nullptr ? FindDeep(frame, ctrlId) : nullptr;
  }
  // A click on a control of a top-level window, through the UI's input.
  void ClickOn(uint32_t frameId, uint32_t ctrlId) { Click(CentreOf(frameId, ctrlId)); }
  // The master server's log of one request type.
  std::vector<loopback::t_ClientMessage> MasterMessages(uint16_t type) const {
    std::vector<loopback::t_ClientMessage> found;
    for (const loopback::t_ClientMessage& m : servers.m_Master.m_Log)
      if (m.m_ushType == type) found.push_back(m);
    return found;
  }

  loopback::CLoopbackServers servers;
  CNetContextCl* net = nullptr;
  std::unique_ptr<LogCapture> log;
};

}  // namespace logintest
