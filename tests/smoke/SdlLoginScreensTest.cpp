// The login screens on a real display against the loopback servers, by the
// real mouse and keyboard (xdotool): the title menu, the terms, the world
// list, the login, the character list, character making and the start of a
// character. Each screen is kept as a picture in the build's artifacts
// (login-1-world.png to login-5-select.png).
#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaMakeFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlTutorOptWnd.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetContextCl.h"
#include "CTtlState.h"
#include "GameModes.h"

#include "FieldEffectFiles.h"
#include "LoginDataFiles.h"
#include "SdlTitleClient.h"
#include "SmokeDesktop.h"
#include "loopback/LoopbackServers.h"
#include "net/NetTestPeer.h"

#include <CGWUISystem.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <Net_LeBytes.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlScreen.h"

namespace {

using namespace zorvtest;
using smoketest::Xdotool;

constexpr int kWidth = 800, kHeight = 600;
constexpr uint32_t kTitleFrame = CGWndTtlTitleStartFrame::kCtrlId;
constexpr uint32_t kTermsFrame = CGWndTtlLicenceFrame::kCtrlId;
constexpr uint32_t kWorldFrame = CGWndTtlWorldSelFrame::kCtrlId;
constexpr uint32_t kLoginFrame = CGWndTtlLoginFrame::kCtrlId;
constexpr uint32_t kSelectFrame = CGWndTtlCharaSelFrame::kCtrlId;
constexpr uint32_t kMakeFrame = CGWndTtlCharaMakeFrame::kCtrlId;

class SdlLoginScreens : public SdlTitleClient {
 protected:
  void SetUp() override {
    loopback::t_LoopbackSettings settings;
    // The client turns 127.0.0.1 into this machine's address: the world has one of its own.
    settings.m_MasterHost = "127.0.0.2";
    std::string error;
    ASSERT_TRUE(m_servers.Start(settings, error)) << error;
    // Two characters and room for a third.
    m_servers.m_Master.m_Characters.resize(2);
    m_servers.m_Master.m_nFreeSlots = 1;
    ASSERT_NO_FATAL_FAILURE(WriteTitleData(LoginMessages()));
    const std::string address = "127.0.0.1:" + std::to_string(m_servers.StatusUdpPort()) + "," +
                                std::to_string(m_servers.StatusTcpPort());
    m_folder.Write("data/resource/zorvmsg2_jp.sms", StatusAddressTable(std::u16string(address.begin(), address.end())));
    WriteLoginFiles(m_folder, "data");
    // The started character goes on into the field while the client closes.
    WriteBalloonFrameFiles(m_folder, "data");
    WriteFootprintFiles(m_folder, "data");
    WriteShadowFiles(m_folder, "data");
    ASSERT_NO_FATAL_FAILURE(StartClient());
    CNetContextCl* net = GetNetContext();
    ASSERT_NE(net, nullptr);
    net->Term();
    net->SetMasterPort(m_servers.MasterPort());
    ASSERT_TRUE(net->StartNet());
  }
  void PumpPeers() override { m_servers.Pump(); }
  // The screen's frame shown once the title's camera has arrived.
  bool ScreenShown(uint32_t frameId) {
    return Until([&] { return m_context->m_pTtlState->IsReady() && IsShown(frameId); }, 1200);
  }
  // Text typed into an edit after a click on it.
  void TypeInto(CGWBase* edit, const std::string& text) {
    ClickWindow(edit);
    ASSERT_TRUE(Xdotool("type --delay 30 '" + text + "'"));
    for (int i = 0; i < 10; ++i) Frame();
  }
  // The screen as shown, kept; the lit pixels.
  int Keep(const char* name) {
    for (int i = 0; i < 3; ++i) Frame();
    IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
    return SaveScreen(m_window, device, kWidth, kHeight, std::filesystem::path(ZORV_ARTIFACTS_DIR) / name);
  }
  std::vector<loopback::t_ClientMessage> MasterMessages(uint16_t type) const {
    std::vector<loopback::t_ClientMessage> found;
    for (const loopback::t_ClientMessage& m : m_servers.m_Master.m_Log)
      if (m.m_ushType == type) found.push_back(m);
    return found;
  }

  nettest::WinsockSession m_winsock;
  loopback::CLoopbackServers m_servers;
};

TEST_F(SdlLoginScreens, TitleTermsWorldLoginCharacterListMakingAndStart) {
  ASSERT_NO_FATAL_FAILURE(ReachTitleMenu());
  ClickControl(kTitleFrame, CGWndTtlTitleStartFrame::kStartButton);
  ASSERT_TRUE(ScreenShown(kTermsFrame));
  ClickControl(kTermsFrame, CGWndTtlLicenceWnd::kAgreeButton);

  ASSERT_TRUE(ScreenShown(kWorldFrame));
  auto& worlds = static_cast<CGWndTtlWorldSelFrame*>(TopFrame(kWorldFrame))->GetWorldWnd();
  ASSERT_TRUE(Until([&] { return worlds.GetList().GetRowCount() == 1 && worlds.GetList().GetRowData(0) != 0; }, 1200));
  EXPECT_GT(Keep("login-1-world.png"), 0);
  ClickControl(kWorldFrame, CGWndTtlWorldSelWnd::kOkButton);

  ASSERT_TRUE(ScreenShown(kLoginFrame));
  auto& login = static_cast<CGWndTtlLoginFrame*>(TopFrame(kLoginFrame))->GetLoginWnd();
  TypeInto(&login.GetAccountEdit(), "player");
  TypeInto(&login.GetPasswordEdit(), "zorv");
  EXPECT_GT(Keep("login-2-login.png"), 0);
  ClickControl(kLoginFrame, CGWndTtlLoginWnd::kOkButton);

  ASSERT_TRUE(ScreenShown(kSelectFrame));
  auto& select = *static_cast<CGWndTtlCharaSelFrame*>(TopFrame(kSelectFrame));
  EXPECT_TRUE(select.HasChara(0));
  EXPECT_FALSE(select.HasChara(2));
  EXPECT_GT(Keep("login-3-characters.png"), 0);
  ClickWindow(&select.GetSlot(2));
  ASSERT_TRUE(Until([&] { return select.GetSelectedSlot() == 2; }, 60));
  ClickControl(kSelectFrame, CGWndTtlCharaSelFrame::kMakeButton);

  ASSERT_TRUE(ScreenShown(kMakeFrame));
  auto& make = static_cast<CGWndTtlCharaMakeFrame*>(TopFrame(kMakeFrame))->GetMakeWnd();
  TypeInto(FindDeep(&make, CGWndTtlCharaMakeWnd::kNameEdit), "Mina");
  ClickControl(kMakeFrame, 133);  // the next job
  EXPECT_GT(Keep("login-4-making.png"), 0);
  ClickControl(kMakeFrame, CGWndTtlCharaMakeWnd::kOkButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(55).empty(); }, 600));
  EXPECT_EQ(2u, qvk::NGetLE32(&MasterMessages(55)[0].m_Bytes[108])) << "the job chosen";

  // The list comes back with the new character, which starts.
  ASSERT_TRUE(Until([&] { return MasterMessages(53).size() == 2; }, 600));
  ASSERT_TRUE(ScreenShown(kSelectFrame));
  auto& again = *static_cast<CGWndTtlCharaSelFrame*>(TopFrame(kSelectFrame));
  ASSERT_TRUE(Until([&] { return again.HasChara(2); }, 60));
  EXPECT_GT(Keep("login-5-select.png"), 0);
  ClickWindow(&again.GetSlot(2));
  ClickControl(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  if (Until([&] { return again.GetTutorialWnd() != nullptr; }, 30))
    ClickControl(kSelectFrame, CGWndTtlTutorOptWnd::kConfirmButton);
  ASSERT_TRUE(Until([&] { return !MasterMessages(59).empty(); }, 600));
}

}  // namespace
