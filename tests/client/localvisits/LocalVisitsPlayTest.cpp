// The local visits in the running field against the loopback game server:
// a check of the growth creator opens its menu and the close ends the
// visit; a circle founded with the blank membership card names the card,
// and the circle's data lets its leader issue further cards; a walk to the
// quest spot brings the sample quest's offer, and accepting it answers it.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CFieldMapData.h"
#include "CGWGrowthCreatorMainFrame.h"
#include "CGWPenInfo.h"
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
#include "loopback/QuestOffer.h"

#include <Net_LeBytes.h>
#include <layer/headless.h>
#include <layer/headless_input.h>

#include <cmath>

namespace {

using loopback::GrowthCreatorVisit;
using playintest::PlayInTest;

// Drives the running client and waits for the loopback server's answers to show in the client's
// own objects. Each test asks for something, by a network request, a manager call or a mouse
// click, then polls with Until, because the answer arrives in later frames and not within the
// call. What the client sent is read back by message type through GameMessages.
constexpr uint32_t kCircle = loopback::GuildCardAnswers::kFirstCircleId;

class LocalVisits : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    // The answers are switched on before the field is entered: a creator that is switched off
    // yields no appearance message.
    servers.m_Game.m_Items.m_bAnswer = true;
    servers.m_Game.m_Cards.m_bAnswer = true;
    servers.m_Game.m_Growth.m_bAnswer = true;
    servers.m_Game.m_Creator.m_bAnswer = true;
    // A fatal failure inside EnterField returns only from EnterField; the wrapper makes SetUp stop
    // as well.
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
    // The null checks sit in the loop's condition, so without an own actor or its items the count
    // is 0.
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
  // The creator's cell: three west and three south of a crossing at (24, 16) is (21, 19).
  const uint32_t cell[2] = {21, 19};
  ASSERT_TRUE(NetSendActorCheckReq(GrowthCreatorVisit::kCreatorId, cell,
                                   &Context()->m_pMyCharaData->m_ActorCheckReq, 0, 0, 0));
  ASSERT_TRUE(Until([&] { return creator->Menu().IsWindowVisible(false); }, 300));
  EXPECT_EQ(creator->Mode(), 0);
  EXPECT_TRUE(Until([&] { return GameMessages(399).size() == 1; }, 100)) << "the open is answered";
  creator->SetMode(kGrowthCopy);
  EXPECT_TRUE(creator->IsWindowVisible(false));
  EXPECT_EQ(creator->Rows().size(), 1u) << "the sample master";

  // The hiding is left to the server's answer, hence the wait; the mode then goes from kGrowthCopy
  // to -1.
  creator->OnClose();
  EXPECT_TRUE(Until([&] { return !creator->IsWindowVisible(false); }, 300)) << "the server's close (400)";
  EXPECT_EQ(creator->Mode(), -1);
  // Exactly one 397: the server's close must not set off a second one.
  EXPECT_EQ(GameMessages(397).size(), 1u);
}

TEST_F(LocalVisits, AFoundedCirclesCardBearsItsIdAndItsLeaderIssuesMoreCards) {
  const t_ItemKey card{{0x1005, 1, 1, 1}};
  ASSERT_TRUE(Until([&] { return Carried(card) != nullptr; }, 300)) << "the blank card is carried";
  EXPECT_EQ(Carried(card)->m_dwExtraValue, 0u);
  CGuildManagerCl& guilds = *Context()->m_pGuild;
  ASSERT_TRUE(guilds.RequestCreate(card, u"輪"));
  // The key stays the same through the founding; only the extra value turns from 0 to the circle's
  // id. Null is tested first, as each pass looks the card up anew.
  ASSERT_TRUE(
      Until([&] { return Carried(card) != nullptr && Carried(card)->m_dwExtraValue == kCircle; }, 300))
      << "the item list names the card";

  // The named card does not show that the manager is done, so idle is awaited before the next
  // request is made.
  ASSERT_TRUE(Until([&] { return guilds.IsIdle(); }, 300));
  ASSERT_TRUE(guilds.RequestInfo(kCircle));
  ASSERT_TRUE(Until([&] { return guilds.FindGuild(kCircle) != nullptr; }, 300));
  EXPECT_EQ(guilds.FindGuild(kCircle)->m_Name, u"輪");
  // With false as the last argument nothing is issued: the count below is 3, the founding card and
  // two more, where two issues would give 5.
  ASSERT_TRUE(guilds.RequestCard(card, kCircle, 2, false)) << "the founder may issue";

  ASSERT_TRUE(guilds.RequestCard(card, kCircle, 2, true));
  EXPECT_TRUE(Until([&] { return CardsOf(kCircle) == 3; }, 300)) << "two more cards of the circle";
  EXPECT_TRUE(Until([&] { return guilds.IsIdle(); }, 100)) << "the issue is answered";
}

TEST_F(LocalVisits, AWalkToTheQuestSpotOffersTheSampleQuestAndAcceptingAnswersIt) {
  CGWPenInfo* quest = Ui().GetPenInfoFrm();
  ASSERT_NE(quest, nullptr);
  ASSERT_FALSE(quest->IsWindowVisible(false));
  // A click on the ground at the spot (the own character stands at the view's centre).
  CActorCl* own = GsOwnActor();
  ASSERT_NE(own, nullptr);
  const POINT spot{servers.m_Game.m_ashOwnCell[0] + loopback::kQuestOffsetX,
                   servers.m_Game.m_ashOwnCell[1] + loopback::kQuestOffsetY};
  // The click is the world distance to the spot added to the middle (400, 300) of the view: a
  // distance of (64, -32) would be clicked at (464, 268).
  const qvk::CNVec2 from = own->GetWorldPos(), to = own->GetFieldMap()->LatticeToWorld(spot);
  PointAt(int(std::lround(to.x - from.x)) + 400, int(std::lround(to.y - from.y)) + 300);
  layer::headless::DeviceMouseButton(0, true);
  // A frame runs with the button down, so the press and the release reach the client in different
  // frames.
  PumpFrame();
  layer::headless::DeviceMouseButton(0, false);
  ASSERT_TRUE(Until([&] { return quest->IsWindowVisible(false); }, 600)) << "the offer (279) opens the window";
  EXPECT_EQ(quest->GetState(), CGWPenInfo::kOffer);
  EXPECT_EQ(quest->Title().Text(), u"『" + std::u16string(loopback::kQuestTitle) + u"』");
  EXPECT_EQ(quest->Time().Text(), u"制限時間 00:30:00");
  ASSERT_EQ(quest->Companion().GetLineCount(), 2);
  EXPECT_EQ(std::u16string(quest->Companion().GetLine(1).m_strText), u"LV:8  剣士");

  quest->OnCommand(GWBN_CLICKED, CGWPenInfo::kFirstButtonId + CGWPenInfo::kAccept, 0, 0, nullptr);
  ASSERT_TRUE(Until([&] { return GameMessages(280).size() == 1; }, 100)) << "the answer goes out";
  const std::vector<uint8_t> answer = GameMessages(280)[0].m_Bytes;
  // The size guards the reads below, the last of them at byte 32.
  ASSERT_EQ(answer.size(), 36u);
  EXPECT_EQ(qvk::NGetLE32(&answer[24]), 1u) << "value A echoed";
  EXPECT_EQ(qvk::NGetLE32(&answer[28]), 7u) << "value B echoed";
  EXPECT_EQ(answer[32], 1) << "accepted";
  EXPECT_FALSE(quest->IsWindowVisible(false));
}

}  // namespace
