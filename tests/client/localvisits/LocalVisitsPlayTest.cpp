// The local visits in the running field against the loopback game server:
// a check of the growth creator opens its menu and the close ends the
// visit; a circle founded with the blank membership card names the card,
// and the circle's data lets its leader issue further cards.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CGWGrowthCreatorMainFrame.h"
#include "CGWUIManager.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CMyCharaDataCl.h"
#include "Growth/GrowthItem.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "Social/CGuildDataCl.h"
#include "Social/CGuildManagerCl.h"
#include "loopback/GrowthCreatorVisit.h"
#include "loopback/GuildCardAnswers.h"

namespace {

using loopback::GrowthCreatorVisit;
using playintest::PlayInTest;

constexpr uint32_t kCircle = loopback::GuildCardAnswers::kFirstCircleId;

class LocalVisits : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_Items.m_bAnswer = true;
    servers.m_Game.m_Cards.m_bAnswer = true;
    servers.m_Game.m_Growth.m_bAnswer = true;
    servers.m_Game.m_Creator.m_bAnswer = true;
    ASSERT_NO_FATAL_FAILURE(EnterField());
  }
  CGWUIManager& Ui() { return *Context()->m_pUIManager; }
  // The carried item with the key; null when none.
  static const CItemRecordCl* Carried(const t_ItemKey& key) {
    const CActorCl* own = GsOwnActor();
    return own != nullptr && own->m_pItems != nullptr ? own->m_pItems->FindByKey(key) : nullptr;
  }
  // The carried cards of the circle.
  static uint32_t CardsOf(uint32_t circle) {
    const CActorCl* own = GsOwnActor();
    uint32_t n = 0;
    for (uint32_t i = 0; own != nullptr && own->m_pItems != nullptr && i < own->m_pItems->Count(); ++i)
      if (own->m_pItems->GetAt(static_cast<int>(i))->m_dwExtraValue == circle) ++n;
    return n;
  }
};

TEST_F(LocalVisits, ACheckOfTheCreatorOpensItsMenuAndClosingEndsTheVisit) {
  CActorManagerCl& actors = *Context()->m_pActorManager;
  ASSERT_TRUE(Until([&] { return actors.Find(GrowthCreatorVisit::kCreatorId) != nullptr; }, 300))
      << "the creator stands near the crossing";
  CGWGrowthCreatorMainFrame* creator = Ui().GetGrowthCreatorFrm();
  ASSERT_NE(creator, nullptr);
  const uint32_t cell[2] = {21, 19};
  ASSERT_TRUE(NetSendActorCheckReq(GrowthCreatorVisit::kCreatorId, cell,
                                   &Context()->m_pMyCharaData->m_ActorCheckReq, 0, 0, 0));
  ASSERT_TRUE(Until([&] { return creator->Menu().IsWindowVisible(false); }, 300));
  EXPECT_EQ(creator->Mode(), 0);
  EXPECT_TRUE(Until([&] { return GameMessages(399).size() == 1; }, 100)) << "the open is answered";
  creator->SetMode(kGrowthCopy);
  EXPECT_TRUE(creator->IsWindowVisible(false));
  EXPECT_EQ(creator->Rows().size(), 1u) << "the sample master";

  creator->OnClose();
  EXPECT_TRUE(Until([&] { return !creator->IsWindowVisible(false); }, 300)) << "the server's close (400)";
  EXPECT_EQ(creator->Mode(), -1);
  EXPECT_EQ(GameMessages(397).size(), 1u);
}

TEST_F(LocalVisits, AFoundedCirclesCardBearsItsIdAndItsLeaderIssuesMoreCards) {
  const t_ItemKey card{{0x1005, 1, 1, 1}};
  ASSERT_TRUE(Until([&] { return Carried(card) != nullptr; }, 300)) << "the blank card is carried";
  EXPECT_EQ(Carried(card)->m_dwExtraValue, 0u);
  CGuildManagerCl& guilds = *Context()->m_pGuild;
  ASSERT_TRUE(guilds.RequestCreate(card, u"輪"));
  ASSERT_TRUE(
      Until([&] { return Carried(card) != nullptr && Carried(card)->m_dwExtraValue == kCircle; }, 300))
      << "the item list names the card";

  ASSERT_TRUE(Until([&] { return guilds.IsIdle(); }, 300));
  ASSERT_TRUE(guilds.RequestInfo(kCircle));
  ASSERT_TRUE(Until([&] { return guilds.FindGuild(kCircle) != nullptr; }, 300));
  EXPECT_EQ(guilds.FindGuild(kCircle)->m_Name, u"輪");
  ASSERT_TRUE(guilds.RequestCard(card, kCircle, 2, false)) << "the founder may issue";

  ASSERT_TRUE(guilds.RequestCard(card, kCircle, 2, true));
  EXPECT_TRUE(Until([&] { return CardsOf(kCircle) == 3; }, 300)) << "two more cards of the circle";
  EXPECT_TRUE(Until([&] { return guilds.IsIdle(); }, 100)) << "the issue is answered";
}

}  // namespace
