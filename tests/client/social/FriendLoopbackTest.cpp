// Friends against the loopback game server: the player action of friend
// registration on the other character is done (201), the friend request
// (283, operation 3) follows it, and the other character's acceptance puts
// it on line into the friend list and the friend window; a name the window
// adds to the refusal list is confirmed into that list.
#include "PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "CFriendListCl.h"
#include "CGWFriendFrame.h"
#include "CPlayHooksCl.h"
#include "NetRequestSenders.h"

#include <Net_LeBytes.h>

namespace {

using namespace partytest;

class FriendLoopbackTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    servers.m_Game.m_qwWalkerId = kMateId;
    servers.m_Game.m_WalkerName = u"相棒";
    // The game's own hooks hand the answers to the friend window.
    context->m_pPlayHooks = game->m_pPlayHooks;
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = game->m_pUIManager->GetFriendFrm();
    ASSERT_NE(frame, nullptr);
    lists = GetOwnFriendList();
    ASSERT_NE(lists, nullptr);
    lists->GetList(CFriendListCl::kFriends)->m_dwCapacity = 30;
    lists->GetList(CFriendListCl::kRefused)->m_dwCapacity = 30;
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }

  CGWFriendFrame* frame = nullptr;
  CFriendListCl* lists = nullptr;
};

TEST_F(FriendLoopbackTest, TheOtherCharacterAcceptsAFriendRequestAndShowsOnLine) {
  constexpr uint32_t kFriendRegistration = 8;
  ASSERT_TRUE(NetSendPlayerAction(kMateId, kFriendRegistration, 0, 0));
  const CFriendListBaseCl& friends = *lists->GetList(CFriendListCl::kFriends);
  ASSERT_TRUE(Until([&] { return friends.IndexById(kMateId) >= 0; }, 400)) << "the friend never came";
  const CFriendListOneCl* entry = friends.At(friends.IndexById(kMateId));
  EXPECT_EQ(entry->m_Name, u"相棒");
  EXPECT_EQ(entry->m_dwState, 1u) << "on line";
  const std::vector<std::vector<uint8_t>> requests = GameMessages(283);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&requests[0][24]), 3u) << "a friend request";
  EXPECT_EQ(qvk::NGetLE64(&requests[0][36]), kMateId);
  EXPECT_NE(frame->GetStyle() & GWS_VISIBLE, 0u) << "the window shows the new friend";
  ASSERT_EQ(frame->List().GetRowCount(), 1);
  EXPECT_EQ(std::u16string(frame->List().GetCellText(0, 0)), u"相棒");
}

TEST_F(FriendLoopbackTest, ANameAddedToTheRefusalListIsConfirmed) {
  ASSERT_TRUE(NetSendFriendAdd(CFriendListCl::kRefused, u"Mallory"));
  const CFriendListBaseCl& refused = *lists->GetList(CFriendListCl::kRefused);
  ASSERT_TRUE(Until([&] { return refused.IndexByName(u"Mallory") >= 0; }, 400));
  EXPECT_EQ(lists->GetList(CFriendListCl::kFriends)->Count(), 0u);
}

}  // namespace
