// The running client from its title into the field, against the loopback
// servers and through the UI's input alone: the title menu's start, the
// terms, the world list, the login, the character list and its start lead
// through play-in into the sample town's field.
#include "../shell/ShellFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CNetContextCl.h"
#include "CTaskPlayMain.h"
#include "CTtlState.h"
#include "FieldEffectFiles.h"
#include "GameModes.h"
#include "LoginDataFiles.h"
#include "SampleTown.h"
#include "TitleDataFiles.h"
#include "loopback/LoopbackServers.h"
#include "net/NetTestPeer.h"

#include <layer/clock.h>
#include <layer/headless.h>
#include <layer/headless_input.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class TitleToFieldRun : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    loopback::t_LoopbackSettings settings;
    // The client turns 127.0.0.1 into this machine's address: the world has one of its own.
    settings.m_MasterHost = "127.0.0.2";
    std::string error;
    ASSERT_TRUE(servers.Start(settings, error)) << error;
  }
  void TearDown() override {
    if (app_ != nullptr && g_pGameInterface != nullptr) {
      std::atomic<bool> done{false};
      std::thread pump([&] {
        while (!done) {
          servers.Pump();
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
      End();
      done = true;
      pump.join();
    }
    ShellTest::TearDown();
    layer::UseTestClock(false);
  }
  // The client with the login screens' texts, the status service of the
  // loopback servers and the sample town; its master link on the loopback
  // master's port.
  void WriteExtraFiles() override {
    std::vector<zorvtest::Sms2Message> messages = shelltest::ShellMessages();
    for (const auto& list : {zorvtest::TitleMessages(), zorvtest::LoginMessages()})
      messages.insert(messages.end(), list.begin(), list.end());
    folder_->Write("data/resource/zorvmsg_jp.sms", zorvtest::BuildSms2(messages));
    const std::string address = "127.0.0.1:" + std::to_string(servers.StatusUdpPort()) + "," +
                                std::to_string(servers.StatusTcpPort());
    folder_->Write("data/resource/zorvmsg2_jp.sms",
                   zorvtest::StatusAddressTable(std::u16string(address.begin(), address.end())));
    zorvtest::WriteSampleTown(*folder_, "data");
    zorvtest::WriteBalloonFrameFiles(*folder_, "data");
    zorvtest::WriteFootprintFiles(*folder_, "data");
    zorvtest::WriteLoginFiles(*folder_, "data");
  }
  void StartAtTheTitle() {
    Start("FrameBufferDepth=32\r\n");
    ASSERT_TRUE(FramesUntilMode(2, 200));
    CNetContextCl* net = GetNetContext();
    ASSERT_NE(net, nullptr);
    net->Term();
    net->SetMasterPort(servers.MasterPort());
    ASSERT_TRUE(net->StartNet());
  }
  void PumpFrame() {
    // The window's messages first, as the message loop would take them.
    MSG msg;
    while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    servers.Pump();
    layer::AdvanceTestClock(16);
    Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  bool Until(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) PumpFrame();
    return done();
  }
  CGWUISystem& Ui() { return *Context()->m_pUISystem; }
  CTtlState& Title() { return *Context()->m_pTtlState; }
  static CGWBase* FindDeep(CGWBase* window, uint32_t ctrlId) {
    if (CGWBase* found = window->FindChildByCtrlID(ctrlId)) return found;
    for (CGWBase* child : window->GetChildren())
      if (CGWBase* found = FindDeep(child, ctrlId)) return found;
    return nullptr;
  }
  CGWBase* Frame(uint32_t id) { return Ui().FindTopLevelByCtrlID(id); }
  using ShellTest::Frame;
  // The screen's frame shown once the title's camera has arrived.
  bool ScreenShown(uint32_t frameId) {
    return Until([&] {
      CGWBase* frame = Frame(frameId);
      return Title().IsReady() && frame != nullptr && (frame->GetStyle() & GWS_VISIBLE) != 0;
    });
  }
  // A left click in the middle of a control, a frame down and a frame up.
  void ClickOn(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* frame = Frame(frameId);
    CGWBase* ctrl = frame != nullptr ? FindDeep(frame, ctrlId) : nullptr;
    ASSERT_NE(ctrl, nullptr) << frameId << "/" << ctrlId;
    RECT rc;
    ctrl->GetWindowRect(&rc);
    layer::headless::MouseMove(window_, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    PumpFrame();
    const POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    for (bool down : {true, false}) {
      layer::headless::DeviceMouseButton(0, down);
      layer::headless::MouseButton(window_, 0, down, at.x, at.y);
      PumpFrame();
    }
  }

  nettest::WinsockSession winsock;
  loopback::CLoopbackServers servers;
};

TEST_F(TitleToFieldRun, FromTheTitleThroughLoginAndCharacterSelectIntoTheSampleTown) {
  StartAtTheTitle();
  Title().SetState(CTtlState::kTitleMenu);
  ASSERT_TRUE(ScreenShown(CGWndTtlTitleStartFrame::kCtrlId));
  ClickOn(CGWndTtlTitleStartFrame::kCtrlId, CGWndTtlTitleStartFrame::kStartButton);
  ASSERT_TRUE(ScreenShown(CGWndTtlLicenceFrame::kCtrlId))
      << "mode " << Mode() << " state " << Title().GetState() << " ready " << Title().IsReady() << " frame "
      << (Frame(CGWndTtlLicenceFrame::kCtrlId) != nullptr) << " error " << Context()->m_dwErrorCode;
  ClickOn(CGWndTtlLicenceFrame::kCtrlId, CGWndTtlLicenceWnd::kAgreeButton);
  ASSERT_TRUE(ScreenShown(CGWndTtlWorldSelFrame::kCtrlId));
  auto& worlds = static_cast<CGWndTtlWorldSelFrame*>(Frame(CGWndTtlWorldSelFrame::kCtrlId))->GetWorldWnd();
  ASSERT_TRUE(Until([&] { return worlds.GetList().GetRowCount() == 1 && worlds.GetList().GetRowData(0) != 0; }));
  ClickOn(CGWndTtlWorldSelFrame::kCtrlId, CGWndTtlWorldSelWnd::kOkButton);
  ASSERT_TRUE(ScreenShown(CGWndTtlLoginFrame::kCtrlId));
  auto& login = static_cast<CGWndTtlLoginFrame*>(Frame(CGWndTtlLoginFrame::kCtrlId))->GetLoginWnd();
  login.GetAccountEdit().SetEditText(u"player");
  login.GetPasswordEdit().SetEditText(u"zorv");
  ClickOn(CGWndTtlLoginFrame::kCtrlId, CGWndTtlLoginWnd::kOkButton);
  ASSERT_TRUE(ScreenShown(CGWndTtlCharaSelFrame::kCtrlId));
  // The last played character starts without the option window.
  ClickOn(CGWndTtlCharaSelFrame::kCtrlId, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);
  EXPECT_EQ(nullptr, Frame(CGWndTtlCharaSelFrame::kCtrlId)) << "the title's windows are gone";
  CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->m_qwUid, 0x1000000002ull) << "the character chosen";
  EXPECT_EQ(own->GetNameString(), servers.m_Game.m_OwnName);
}

}  // namespace
