// With the own character data: docking the chat windows into the lower
// right corner of its view, the window menu, and the friends in the
// whisper-name menu, ten to a submenu.
#include "../ui/UiTestWindows.h"
#include "ChatActors.h"

#include "CFriendListBaseCl.h"
#include "CFriendListCl.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWMenu.h"
#include "CGWMenuItem.h"
#include "CGWMenuItemList.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "GsRecvCommon.h"

namespace {

// Runs the chat windows inside a whole play screen, because docking and the friend submenus read
// the own character's data. The question fixture supplies the game and the UI fixture the headless
// UI; the tests then fill the character's view or friend list before calling the chat code that
// reads them.
class ChatWindowDockTest : public questiontest::QuestionFixture, public uitest::UiFixture {
 protected:
  ChatWindowDockTest() : QuestionFixture({}) {}
  void SetUp() override {
    // The base makes the game, so it has to run before game is used.
    QuestionFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
  }
  void TearDown() override {
    // Undone in reverse: the play windows go while the UI still stands, and the game goes last.
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
};

TEST_F(ChatWindowDockTest, DockedWindowsSitInTheViewsCorner) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  ASSERT_NE(pOwn, nullptr);
  // An offset other than zero shows that the view's origin is added. The right edge is 16 + 640 =
  // 656, so a window 340 wide starts at 316; the bottom is 488, so the top is 318. All three
  // windows share this place.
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

TEST_F(ChatWindowDockTest, TwentyFiveFriendsFillThreeSubmenus) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  ASSERT_NE(pOwn, nullptr);
  ASSERT_NE(pOwn->m_pManagerSet, nullptr);
  ASSERT_NE(pOwn->m_pManagerSet->m_pFriends, nullptr);
  CFriendListBaseCl* pFriends = pOwn->m_pManagerSet->m_pFriends->GetList(CFriendListCl::kFriends);
  // The names end in A to Y, so a name tells its index.
  for (int i = 0; i < 25; ++i)
    pFriends->Add(0xC000000300000000ull + uint64_t(i), u"友" + std::u16string(1, u'A' + char16_t(i)));
  CGWChat* pChat = game->m_pUIManager->GetChatManager()->GetWindow(1);
  CGWMenu menu;
  CGWMenu friends[3];
  ASSERT_TRUE(menu.Create(&Ui()));
  for (CGWMenu& sub : friends) ASSERT_TRUE(sub.Create(&Ui()));
  pChat->FillWhisperMenu(menu, friends);
  const auto& items = menu.GetItemList()->Items();
  // The submenus are listed last first, while friends[0] still holds the first ten. Friends 20 to
  // 24 land in friends[2].
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::u16string(items[0]->m_szText), u"フレンド3");
  EXPECT_EQ(std::u16string(items[1]->m_szText), u"フレンド2");
  EXPECT_EQ(std::u16string(items[2]->m_szText), u"フレンド1");
  ASSERT_EQ(friends[2].GetItemList()->Items().size(), 5u);
  EXPECT_EQ(friends[2].GetItemList()->Items()[0]->m_dwID, 96u + 20);
  EXPECT_EQ(friends[1].GetItemList()->Items().size(), 10u);
  EXPECT_EQ(friends[0].GetItemList()->Items().size(), 10u);
  // A friend's command is 96 plus the index in the whole list, not in the submenu: 24 gives the
  // last friend, Y.
  pChat->RunMenuCommand(96 + 24, 0);
  EXPECT_EQ(std::u16string(pChat->GetNameInput().CGWTextEditBox::GetText()), u"友Y");
}

}  // namespace
