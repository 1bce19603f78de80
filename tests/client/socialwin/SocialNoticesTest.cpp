// The notices of friend requests, loot lotteries and broken items: when
// each is added to the play screen's notice list and when it goes.
#include "../social/LotteryFixture.h"

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"

#include "CFriendManagerCl.h"
#include "CGWFriendFrame.h"
#include "CGWInfoIcon.h"
#include "CGWInfoIconOne.h"
#include "CGWRepair.h"
#include "CGWUIManager.h"
#include "CInfoIconList.h"
#include "CItemListCl.h"

#include <optional>

namespace {

using namespace lotterytest;

// Watches the play screen's notice list while friend requests, loot lotteries and broken items
// come and go. Notices returns the kinds now listed, and the cases drive the friend manager, the
// party or the repair window and compare that list after each step. A kind stands for its whole
// matter and not for one entry: two open lotteries give one notice, which stays until the last is
// closed.
class SocialNoticesTest : public LotteryFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    LotteryFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    ASSERT_NE(game->m_pFriends, nullptr);
    // Placed only now because the scope needs a running gi that has no font manager yet. Clicking
    // a friend notice opens a question box, which measures its text with this font.
    font.emplace(gi);
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    LotteryFixture::TearDown();
    // Released after the windows, which may still use the font until they are gone.
    font.reset();
  }
  std::optional<uitest::CellFontScope> font;
  std::vector<uint32_t> Notices() const { return game->m_pUIManager->GetInfoIconMan()->Kinds(); }
};

TEST_F(SocialNoticesTest, AFriendRequestIsNoticedWhenItBecomesCurrent) {
  CFriendManagerCl& friends = *game->m_pFriends;
  friends.AddRequest(kMateId, u"相棒", 0);
  // Waits behind the first request and is noticed only once that one is answered and another frame
  // has run.
  friends.AddRequest(0x99, u"次の人", 0);
  EXPECT_TRUE(Notices().empty()) << "not before the frame";
  friends.OnFrame();
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kFriend});
  // A click asks the current request and the notice goes.
  friends.OnInfoIconClick();
  EXPECT_TRUE(Notices().empty());
  CGWFriendFrame* frame = GetFriendFrm();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->Question(), nullptr);
  EXPECT_EQ(frame->QuestionId(), kMateId);
  // Answered: the next request is noticed on the next frame.
  EXPECT_EQ(friends.Answer(kMateId, 1), 0);
  friends.OnFrame();
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kFriend});
  // Withdrawn by the requester: the notice goes.
  friends.RemoveRequest(0x99);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SocialNoticesTest, TheStripsFriendIconAsksTheRequest) {
  game->m_pFriends->AddRequest(kMateId, u"相棒", 0);
  game->m_pFriends->OnFrame();
  CGWInfoIcon strip;
  ASSERT_TRUE(strip.Create(&Ui(), u"info", 0, 0, 100, 32, 0x24, 0, Desktop(), nullptr, 0, 0, 0));
  // The strip is made by hand and copies the manager's list only here, after OnFrame has added the
  // notice.
  strip.Sync(game->m_pUIManager->GetInfoIconMan());
  ASSERT_EQ(strip.Icons().size(), 1u);
  strip.OnCommand(GWBN_CLICKED, 0, 0, 0, strip.Icons()[0]);
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(GetFriendFrm()->QuestionId(), kMateId);
  // Clears what the click left to be destroyed while the strip still exists; the strip itself must
  // go before TearDown ends the UI.
  Ui().DestroyPendingWindows();
  strip.DestroyWindow();
}

TEST_F(SocialNoticesTest, ALotteryIsNoticedUntilNoneIsOpen) {
  KnowItem();
  Start({5, 6});
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kLottery});
  Close(5, kMateId, 7);
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kLottery}) << "lottery 6 is open";
  Close(6, kMateId, 7);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SocialNoticesTest, ALotteryWaitingForItsItemIsNoticedWhenTheItemArrives) {
  // Started before the item is known, the reverse of the case above: the lottery exists but is not
  // noticed until the party's Update after KnowItem.
  Start({5});
  EXPECT_TRUE(Notices().empty());
  KnowItem();
  party->Update();
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kLottery});
}

TEST_F(SocialNoticesTest, TheEndOfThePartysLotteriesTakesTheirNotice) {
  KnowItem();
  Start({5});
  ASSERT_FALSE(Notices().empty());
  // Drops the lottery without closing it, and the notice has to go with it all the same.
  party->Reset();
  EXPECT_TRUE(Lots().Lotteries().empty());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SocialNoticesTest, TheRepairWindowWithNothingBrokenTakesTheDamageNotice) {
  CGWRepair* repair = game->m_pUIManager->GetRepairFrm();
  ASSERT_TRUE(CGWBase::IsCreated(repair));
  own->CreateItemList();
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base;
  base.m_Key = t_ItemKey{{7, 7, 7, 7}};
  base.m_dwSrcId = 500;
  item->SetBase(base);
  item->m_bBroken = true;
  own->m_pItems->Insert(-1, std::move(item));
  // Added by hand, since the item went straight into the list. RefreshList keeps the notice while
  // something is broken and takes it away once nothing is.
  game->m_pUIManager->ShowInfoIcon(CInfoIconList::kBroken);
  repair->RefreshList();
  EXPECT_EQ(Notices(), std::vector<uint32_t>{CInfoIconList::kBroken}) << "a broken item is listed";
  own->m_pItems->GetAt(0)->m_bBroken = false;
  repair->RefreshList();
  EXPECT_TRUE(Notices().empty());
}

}  // namespace
