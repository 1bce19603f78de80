// The logout window in the running field: closing the main window opens it
// instead of the system's question; its cancel hides it and sends nothing;
// back to the title asks the server (305, kind 0) each time it is clicked and
// the server's answer takes the client to the title; quit asks with kind 1;
// a battle hides it at the next frame.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CGWLogout.h"
#include "CGWPtInRect.h"
#include "CGWUIManager.h"
#include "GameModes.h"

namespace {

using playintest::PlayInTest;

class LogoutWindow : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EnterField());
    logout = dynamic_cast<CGWLogout*>(Context()->m_pUIManager->GetPlayWindow(kWndLogout));
    ASSERT_NE(logout, nullptr);
  }
  bool Shown() const { return (logout->GetStyle() & GWS_VISIBLE) != 0; }
  void Click(uint32_t button) {
    logout->PostNotify(logout, GWBN_CLICKED, button, 0, 0, nullptr);
    PumpFrame();
  }
  void OpenByClosingTheMainWindow() {
    SendMessageA(window_, WM_CLOSE, 0, 0);
    PumpFrame();
  }
  std::vector<uint32_t> LogoutKinds() const {
    std::vector<uint32_t> kinds;
    for (const loopback::t_ClientMessage& m : GameMessages(305)) kinds.push_back(uint32_t(m.U("kind")));
    return kinds;
  }

  CGWLogout* logout = nullptr;
};

TEST_F(LogoutWindow, ClosingTheMainWindowInTheFieldOpensItAndCancelSendsNothing) {
  EXPECT_FALSE(Shown()) << "hidden until asked for";
  OpenByClosingTheMainWindow();
  EXPECT_TRUE(IsWindow(window_)) << "the field is not closed by the window's close box";
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Context()->m_pUIManager->FindWindow(kWndQuitBox), nullptr);
  RECT toTitle;
  logout->FindChildByCtrlID(CGWLogout::kToTitle)->GetWindowRect(&toTitle);
  EXPECT_TRUE(GWPtInRect(toTitle, POINT{400, 285})) << "where the session on the display clicks";
  Click(CGWLogout::kCancel);
  EXPECT_FALSE(Shown());
  for (int i = 0; i < 20; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(305).empty());
}

TEST_F(LogoutWindow, BackToTheTitleAsksEachTimeAndTheAnswerLeadsThere) {
  OpenByClosingTheMainWindow();
  servers.m_Game.m_shLogoutResult = -1;  // the first answer refuses
  Click(CGWLogout::kToTitle);
  ASSERT_TRUE(Until([&] { return LogoutKinds().size() == 1; }, 200));
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(Mode(), kModePlayMain) << "a refusal keeps the field";
  EXPECT_TRUE(Shown()) << "the window waits for the answer open";
  servers.m_Game.m_shLogoutResult = 0;
  Click(CGWLogout::kToTitle);
  ASSERT_TRUE(WhileServersRun([&] { return FramesUntil([&] { return Mode() == kModeReturnTitle; }); }));
  EXPECT_EQ(LogoutKinds(), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(LogoutWindow, QuitAsksWithKindOne) {
  OpenByClosingTheMainWindow();
  servers.m_Game.m_shLogoutResult = -1;
  Click(CGWLogout::kQuit);
  ASSERT_TRUE(Until([&] { return !LogoutKinds().empty(); }, 200));
  EXPECT_EQ(LogoutKinds(), (std::vector<uint32_t>{1}));
  const std::vector<uint8_t> bytes = GameMessages(305).front().m_Bytes;
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(qvk::NGetLE32(&bytes[24]), 1u);
}

TEST_F(LogoutWindow, ABattleHidesItAtTheNextFrame) {
  OpenByClosingTheMainWindow();
  ASSERT_TRUE(Shown());
  CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  own->m_qwBattleId = 0x1234;
  PumpFrame();
  EXPECT_FALSE(Shown());
  own->m_qwBattleId = 0;
}

}  // namespace
