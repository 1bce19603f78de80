// The login and character screens as the process "main" runs them, against
// the loopback servers: the title-side fixture with the login screens'
// messages, the status address of the loopback status service, a started
// network context whose master port is the loopback master's, and helpers
// that pump client and servers step by step.
#pragma once

#include "../title/TitleScreenFixture.h"
#include "../ui/CellFont.h"

#include "CGWModelessMsgBox.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CLoginSettingCl.h"
#include "CNetContextCl.h"
#include "LogCapture.h"
#include "LoginDataFiles.h"
#include "ServerSelectMode.h"
#include "CharaSelectMode.h"
#include "loopback/LoopbackServers.h"

#include <Sys_TNSecureStrBuff.h>

#include <cstring>

#include <NF1_CNetFrmCl.h>
#include <winsock2.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace logintest {

using namespace zorvtest;

constexpr uint32_t kWorldFrame = CGWndTtlWorldSelFrame::kCtrlId;
constexpr uint32_t kLoginFrame = CGWndTtlLoginFrame::kCtrlId;
constexpr uint32_t kErrorFrame = CGWndTtlErrorDispFrame::kCtrlId;
constexpr uint32_t kSelectFrame = CGWndTtlCharaSelFrame::kCtrlId;

// The 70-byte record of a text: u16 key, u16 length, 65 bytes of scrambled
// text, one zero byte.
inline std::string SecureRecord(const char* text) {
  qvk::TNSecureStrBuff<65> record;
  record.SetString(text);
  std::string bytes(70, '\0');
  std::memcpy(&bytes[0], &record.m_usKey, 2);
  std::memcpy(&bytes[2], &record.m_usLength, 2);
  std::memcpy(&bytes[4], record.m_abyText, 65);
  return bytes;
}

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
    extraMessages = LoginMessages();
    titletest::TitleScreenFixture::SetUp();
    // Message boxes measure their text with the UI's default font.
    uitest::UseCellFont(gi);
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
    titletest::TitleScreenFixture::TearDown();
    log.reset();
    WSACleanup();
  }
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

  // Mode 5 from the terms: the world list at its stop, ready.
  void EnterWorldSelect() {
    state->SetState(CTtlState::kWorldSelect);
    EnterMode(kModeServerSelect, ServerSelectMode_Enter, ServerSelectMode_Leave);
    state->SnapCamera();
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kWorldFrame); }, 200));
  }
  CGWndTtlWorldSelWnd& WorldWnd() {
    return static_cast<CGWndTtlWorldSelFrame*>(Frame(kWorldFrame))->GetWorldWnd();
  }
  // The world list filled from the status service.
  void AwaitWorlds(int rows) {
    ASSERT_TRUE(Until([&] {
      return WorldWnd().GetList().GetRowCount() == rows && WorldWnd().GetList().GetRowData(0) != 0;
    }));
  }
  void PickWorldAndLogin(const char16_t* account, const char16_t* password) {
    AwaitWorlds(1);
    ClickOn(kWorldFrame, CGWndTtlWorldSelWnd::kOkButton);
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kLoginFrame); }, 400));
    auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(kLoginFrame))->GetLoginWnd();
    login.GetAccountEdit().SetEditText(account);
    login.GetPasswordEdit().SetEditText(password);
    ClickOn(kLoginFrame, CGWndTtlLoginWnd::kOkButton);
  }
  // The message box of the error screen, and its one button clicked.
  std::u16string ErrorText() {
    CGWBase* frame = Frame(kErrorFrame);
    CGWBase* box = frame != nullptr ? frame->FindChildByCtrlID(CGWndTtlErrorDispFrame::kBoxId) : nullptr;
    return box != nullptr ? static_cast<CGWModelessMsgBox*>(box)->GetMessageText() : u"";
  }
  void CloseErrorBox() {
    CGWBase* box = Frame(kErrorFrame)->FindChildByCtrlID(CGWndTtlErrorDispFrame::kBoxId);
    ASSERT_NE(box, nullptr);
    RECT rc;
    static_cast<CGWModelessMsgBox*>(box)->GetButton(0)->GetWindowRect(&rc);
    Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }

  void LoginToCharaSelect() {
    EnterWorldSelect();
    PickWorldAndLogin(u"player", u"zorv");
    ASSERT_TRUE(Until([&] { return Mode() == kModeCharaSelect; }));
    state->SnapCamera();
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kSelectFrame); }, 600));
  }
  CGWndTtlCharaSelFrame& SelectFrame() { return *static_cast<CGWndTtlCharaSelFrame*>(Frame(kSelectFrame)); }
  // The box of a frame with that control id, and its button of a result clicked.
  void Answer(uint32_t frameId, uint32_t boxId, int button) {
    ASSERT_TRUE(
        Until([&] { return Frame(frameId) != nullptr && Frame(frameId)->FindChildByCtrlID(boxId); }, 50));
    auto* box = static_cast<CGWModelessMsgBox*>(Frame(frameId)->FindChildByCtrlID(boxId));
    RECT rc;
    box->GetButton(button)->GetWindowRect(&rc);
    Click({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }

  static bool IsEnabled(const CGWBase& window) { return (window.GetStyle() & GWS_DISABLED) == 0; }

  loopback::CLoopbackServers servers;
  CNetContextCl* net = nullptr;
  std::unique_ptr<LogCapture> log;
};

}  // namespace logintest
