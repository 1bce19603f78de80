// Docking the chat windows into the lower right corner of the own
// character's view, and the window menu that needs the own character data.
#include "../ui/UiTestWindows.h"
#include "ChatActors.h"

#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"

namespace {

class ChatWindowDockTest : public questiontest::QuestionFixture, public uitest::UiFixture {
 protected:
  ChatWindowDockTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
};

TEST_F(ChatWindowDockTest, DockedWindowsSitInTheViewsCorner) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  ASSERT_NE(pOwn, nullptr);
  pOwn->m_nViewX = 16;
  pOwn->m_nViewY = 8;
  pOwn->m_nViewWidth = 640;
  pOwn->m_nViewHeight = 480;
  CGWChatWndManager* pChat = game->m_pUIManager->GetChatManager();
  ASSERT_NE(pChat->GetWindow(3), nullptr);
  pChat->RedockWindows();
  for (int n = 1; n <= 3; ++n) {
    RECT rc;
    pChat->GetWindow(n)->GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 16 + 640 - 340) << n;
    EXPECT_EQ(rc.top, 8 + 480 - 170) << n;
    EXPECT_EQ(rc.right - rc.left, 340) << n;
    EXPECT_EQ(rc.bottom - rc.top, 170) << n;
  }
  EXPECT_EQ(pChat->GetWindow(1)->OnNcContextMenu(0, 20, 20), GW_RESULT_HANDLED);
}

}  // namespace
