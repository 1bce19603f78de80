// The character screen's requests left unanswered by a master server that
// went silent: the list load, the delete and the select each time out on
// the messenger and end on their error screen, which leads back to the
// login screen (links closed) or to a fresh list (links kept).
#include "LoginFixture.h"

#include "CGWndTtlCharaDelFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CharaSelectMode.h"

namespace logintest {
namespace {

class CharaSelectTimeoutTest : public LoginFixture {
 protected:
  uint32_t ErrorRequest() {
    auto* frame = static_cast<CGWndTtlErrorDispFrame*>(Frame(kErrorFrame));
    return frame != nullptr ? frame->GetRequestNumber() : 0;
  }
  // The master server goes silent and the clock runs a second a step until the error screen shows.
  bool SilenceUntilError() {
    servers.m_Master.m_bSilent = true;
    for (int i = 0; i < 600; ++i) {
      if (IsShown(kErrorFrame) && !ErrorText().empty()) return true;
      Pump(1000);
    }
    return false;
  }
  // The error's button, and where it leads.
  void CloseAndExpectLoginScreen() {
    servers.m_Master.m_bSilent = false;
    CloseErrorBox();
    ASSERT_TRUE(Until([&] { return Mode() == kModeServerSelect; }, 400));
    state->SnapCamera();
    ASSERT_TRUE(Until([&] { return state->IsReady() && IsShown(kLoginFrame); }, 600));
  }
};

TEST_F(CharaSelectTimeoutTest, AnUnansweredListLeadsBackToTheLoginScreen) {
  LoginToCharaSelect();
  servers.m_Master.m_bSilent = true;
  // A fresh list, as after a delete.
  RequestCharaSelectMode(taskSys);
  ASSERT_TRUE(SilenceUntilError());
  EXPECT_EQ(u"キャラクター一覧を読めませんでした。", ErrorText());
  EXPECT_EQ(20u, ErrorRequest()) << "kind 3";
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, net->m_pNetCtl->GetStatusClToMs()) << "every link closed";
  CloseAndExpectLoginScreen();
}

TEST_F(CharaSelectTimeoutTest, AnUnansweredDeleteLeadsBackToTheLoginScreen) {
  LoginToCharaSelect();
  SelectFrame().SelectSlot(0);
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kDeleteButton);
  Answer(CGWndTtlCharaDelFrame::kCtrlId, CGWndTtlCharaDelFrame::kFirstBox, 0);
  servers.m_Master.m_bSilent = true;
  Answer(CGWndTtlCharaDelFrame::kCtrlId, CGWndTtlCharaDelFrame::kSecondBox, 0);
  ASSERT_TRUE(SilenceUntilError());
  EXPECT_FALSE(MasterMessages(57).empty());
  EXPECT_EQ(u"キャラクターを削除できませんでした。", ErrorText());
  EXPECT_EQ(20u, ErrorRequest()) << "kind 3";
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, net->m_pNetCtl->GetStatusClToMs()) << "every link closed";
  CloseAndExpectLoginScreen();
}

TEST_F(CharaSelectTimeoutTest, AnUnansweredSelectKeepsTheLinksAndReloadsTheList) {
  LoginToCharaSelect();
  servers.m_Master.m_bSilent = true;
  ClickOn(kSelectFrame, CGWndTtlCharaSelFrame::kStartButton);
  ASSERT_TRUE(SilenceUntilError());
  EXPECT_FALSE(MasterMessages(59).empty());
  EXPECT_EQ(u"このキャラクターでは始められません。", ErrorText());
  EXPECT_EQ(24u, ErrorRequest()) << "kind 1";
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_OK, net->m_pNetCtl->GetStatusClToMs()) << "the links stay";
  EXPECT_NE(kModePlayIn, Mode());
  servers.m_Master.m_bSilent = false;
  const size_t lists = MasterMessages(53).size();
  CloseErrorBox();
  ASSERT_TRUE(Until([&] { return MasterMessages(53).size() == lists + 1; })) << "the list is asked for again";
}

}  // namespace
}  // namespace logintest
