// Play-in against the loopback servers: the link moves from the master's
// lobby into the game server's room, the floor connect builds the own
// character's data and the floor of the sample town, the first data starts
// the field's step and drawing; failures end on the error screen.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CActionBuffListCl.h"
#include "CBlinkCounter.h"
#include "CCharaTitleStateCl.h"
#include "CCookingListCl.h"
#include "CDispEquipCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CFriendListCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CSprAnimTable.h"
#include "CTechListCl.h"
#include "CTaskFloorConnect.h"
#include "CTaskPlayInEffect.h"
#include "CTaskPlayInitLoad.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "ConnectReqHead.h"
#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "FramePicture.h"
#include "PkdfWriter.h"
#include "GameModes.h"
#include "PlayOverlayFiles.h"
#include "PlayerRecordRun.h"

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>

namespace {

using playintest::PlayInTest;

TEST_F(PlayInTest, TheFloorConnectLeadsIntoTheFieldOfTheSampleTown) {
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);

  // The floor-connect request, field by field from its layout.
  const auto connects = GameMessages(51);
  ASSERT_EQ(connects.size(), 1u);
  const loopback::t_ClientMessage& req = connects[0];
  EXPECT_EQ(req.m_Problem, "") << "size 56, CRC of bytes 16-55, size word and version 97";
  ASSERT_EQ(req.m_Bytes.size(), 56u);
  EXPECT_EQ(qvk::NGetLE16(&req.m_Bytes[16]), 56);
  EXPECT_EQ(qvk::NGetLE16(&req.m_Bytes[18]), 97);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(qvk::NGetLE32(&req.m_Bytes[20 + 4 * i]), 11 + i);
  EXPECT_EQ(qvk::NGetLE64(&req.m_Bytes[40]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&req.m_Bytes[48]), playintest::kSelectWord);
  EXPECT_EQ(qvk::NGetLE32(&req.m_Bytes[52]), playintest::kRoom);

  // The acknowledgement echoes the answer's three words.
  const auto acks = GameMessages(53);
  ASSERT_EQ(acks.size(), 1u);
  ASSERT_EQ(acks[0].m_Bytes.size(), 28u);
  EXPECT_EQ(acks[0].U("echo1"), 0xA1u);
  EXPECT_EQ(acks[0].U("echo2"), 0xA2u);
  EXPECT_EQ(acks[0].U("echo3"), 0xA3u);

  // The first data names the own actor and its floor.
  const auto firsts = GameMessages(57);
  ASSERT_EQ(firsts.size(), 1u);
  EXPECT_EQ(firsts[0].m_Bytes.size(), 40u);
  EXPECT_EQ(firsts[0].U("own_id"), playintest::kCharaId);
  EXPECT_EQ(firsts[0].U("own_word"), servers.m_Game.m_dwFloorId);
  EXPECT_EQ(firsts[0].U("zero"), 0u);

  // The floor of the answer stands, with the own actor where the server put it.
  CFloorCl* floor = Context()->m_pFloorManager->FindFloor(servers.m_Game.m_dwFloorId);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->m_strName, servers.m_Game.m_FloorName);
  EXPECT_EQ(floor->m_strMapData, "map/town.mpd");
  CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->m_qwUid, playintest::kCharaId);
  EXPECT_EQ(own->GetNameString(), servers.m_Game.m_OwnName);
  EXPECT_EQ(own->GetCellPos().x, 24);
  EXPECT_EQ(own->GetCellPos().y, 16);
  EXPECT_EQ(floor->m_pActorList->GetOwnActor(), own);
  EXPECT_EQ(Context()->m_pPlaySession->m_dwFloorId, servers.m_Game.m_dwFloorId);
  EXPECT_TRUE(HasTask(CTaskPlayMainDraw::kTaskId));
  EXPECT_EQ(CloseWithServers(), 0);
}

// The lists of the floor-connect answer reach the own character when the
// floor is built: the own actor takes its items, equipment, techniques,
// buffs and titles, the managers the shortcuts, recipes, macros and friends
// (and, with the answer, the word pair, flag and rates of the own record).
TEST_F(PlayInTest, TheOwnListsOfTheFloorConnectReachTheOwnActorAndItsManagers) {
  zorvtest::PlayerRecordRun lists;
  zorvtest::AppendSampleItems(lists);
  zorvtest::AppendSampleLists(lists);
  zorvtest::AppendSampleFriends(lists);
  servers.m_Game.m_OwnLists = lists.Records();
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  EXPECT_EQ(GameMessages(53).size(), 1u);
  const CMyCharaManagerSetCl& set = *Context()->m_pMyCharaData->m_pManagerSet;
  EXPECT_EQ(set.m_pShortcuts->Count(), 1u);
  EXPECT_EQ(set.m_pSkillDeck->Count(), 1u);
  EXPECT_NE(set.m_pRecipes->Find(10), nullptr);
  EXPECT_NE(set.m_pMacros->Find(1), nullptr);
  EXPECT_EQ(set.m_pFriends->Count(CFriendListCl::kFriends), 1u);
  EXPECT_EQ(set.m_pFriends->Count(CFriendListCl::kRefused), 1u);
  EXPECT_EQ(set.m_dwValue1, 0x608u) << "the word pair at 608 of the own record";
  EXPECT_EQ(set.m_dwValue2, 0x612u);
  EXPECT_FALSE(set.m_bDisplayFlag) << "the flag at 640 is 0 (the set starts with it on)";
  EXPECT_EQ(set.m_afRates[0], 1.0f) << "rate 8 of record 196";
  EXPECT_EQ(set.m_afRates[1], 0.0f);

  const CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->m_pItems, nullptr);
  EXPECT_NE(own->m_pItems->FindByKey(t_ItemKey{{1, 2, 3, 4}}), nullptr);
  EXPECT_EQ(own->FindItemPlace(t_ItemKey{{5, 0, 0, 0}}), 4u) << "the worn item";
  ASSERT_NE(own->m_pMoney, nullptr);
  EXPECT_EQ(own->m_pMoney->m_dwAmount, 0u) << "the answer carries no money";
  ASSERT_NE(own->m_pDispEquip, nullptr);
  EXPECT_NE(own->m_pDispEquip->FindPart(3), nullptr);
  EXPECT_EQ(own->m_byDispEquipFlag, 1);
  ASSERT_NE(own->m_pTechs, nullptr);
  EXPECT_NE(own->m_pTechs->Find(9), nullptr);
  EXPECT_NE(own->m_pTechs2, nullptr);
  ASSERT_NE(own->m_pBuffs, nullptr);
  EXPECT_NE(own->m_pBuffs->Find(5), nullptr);
  ASSERT_NE(own->m_pTitles, nullptr);
  EXPECT_TRUE(own->m_pTitles->IsOwned(11));
  EXPECT_EQ(Context()->m_pMyCharaData->m_pInfo->m_Items.Count(), 0u) << "the items were taken over";
  EXPECT_EQ(CloseWithServers(), 0);
}

// While the floor connect waits, the loading picture stands centred on the
// screen (the 800 x 600 screen is the whole back buffer here), and the first
// entry's load task has given the target marker its bank and registered the
// target marks (only mark 1's files exist).
TEST_F(PlayInTest, TheLoadingPictureStandsCentredWhileTheFloorConnectWaits) {
  StartLoggedIn();
  zorvtest::WriteLoadingPictureFile(*folder_, "data");
  zorvtest::WriteTargetMarkerFile(*folder_, "data");
  folder_->Write("data/resource/target_a.bnd", zorvtest::BuildBnkd({zorvtest::BnkdSolid("red", 8, 8, 0xFFFF0000)}));
  folder_->Write("data/resource/targetmark_amd.pkd",
                 zorvtest::BuildPkdf({{"target6.amd", zorvtest::BuildAnmdImage(
                                                          {{0, 0, {zorvtest::AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}},
                                                          {{3, {{3, {{0, 0}}}}}})}}));
  servers.m_Game.drop = {51};
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return !GameMessages(51).empty(); }));
  for (int i = 0; i < 40; ++i) PumpFrame();  // past the fade-in
  ASSERT_EQ(Mode(), kModePlayIn);
  EXPECT_TRUE(HasTask(CTaskPlayInEffect::kTaskId));
  EXPECT_FALSE(HasTask(CTaskPlayInitLoad::kTaskId)) << "it ends once it has loaded";
  const CBlinkCounter* marker = Context()->m_pMyCharaData->m_pTargetMarker;
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker->GetBank(), nullptr);
  EXPECT_EQ(marker->GetImage(), 0);
  CSprAnimTable* marks = Context()->m_pMyCharaData->m_pMarkAnims;
  ASSERT_NE(marks, nullptr);
  EXPECT_TRUE(marks->Select(1));
  EXPECT_FALSE(marks->Select(7)) << "six marks";
  ASSERT_NE(Context()->m_pMyCharaData->m_pSprTable2, nullptr);
  EXPECT_FALSE(Context()->m_pMyCharaData->m_pSprTable2->Select(1)) << "the second table holds no marks";

  const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
  ASSERT_EQ(frame.width, 800);
  const LONG left = 400 - zorvtest::kLoadingWidth / 2, top = 300 - zorvtest::kLoadingHeight / 2;
  const RECT picture{left, top, left + zorvtest::kLoadingWidth, top + zorvtest::kLoadingHeight};
  EXPECT_EQ(FramePicture::Count(frame.pixels, picture, zorvtest::kLoadingColor),
            zorvtest::kLoadingWidth * zorvtest::kLoadingHeight);
  const RECT around[] = {{left - 4, top, left, picture.bottom},
                         {picture.right, top, picture.right + 4, picture.bottom},
                         {left, top - 4, picture.right, top},
                         {left, picture.bottom, picture.right, picture.bottom + 4}};
  for (const RECT& rc : around) EXPECT_EQ(FramePicture::Count(frame.pixels, rc, zorvtest::kLoadingColor), 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(PlayInTest, ARefusedFloorConnectClosesTheLinksAndShowsTheErrorScreen) {
  StartLoggedIn();
  servers.m_Game.m_shFloorResult = -3;
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }));
  EXPECT_TRUE(GameMessages(53).empty()) << "no acknowledgement of a refusal";
  EXPECT_TRUE(GameMessages(57).empty());
  EXPECT_EQ(Context()->m_pFloorManager, nullptr) << "the play data went with the error screen";
  EXPECT_NE(Log().find(u"Error, floor connect failed (-1)"), std::u16string::npos);
  EXPECT_EQ(CloseWithServers(), 0);
}

// Another player appears on the road west of the own character (59) and
// walks out of sight to the east (60): it passes the own character and is
// taken away once it arrives.
TEST_F(PlayInTest, AnotherCharacterArrivesAndWalksPastTheOwnOne) {
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  const uint32_t floorId = servers.m_Game.m_dwFloorId;
  CActorManagerCl& actors = *Context()->m_pActorManager;
  CActorCl* other = AppearOther(16, 16);
  ASSERT_NE(other, nullptr);
  const CActorCl* own = actors.GetOwnActor();
  EXPECT_EQ(other->GetNameString(), u"ボブ");
  EXPECT_EQ(other->GetList(), Context()->m_pFloorManager->FindFloor(floorId)->m_pActorList.get());
  EXPECT_LT(other->GetWorldPos().x, own->GetWorldPos().x);

  std::vector<BYTE> walk(36, 0);
  walk[1] = 60;
  walk[3] = 36;
  std::fill(walk.begin() + 5, walk.begin() + 9, 0xFF);
  qvk::NPutLE64(&walk[12], playintest::kOtherId);
  qvk::NPutLE32(&walk[20], floorId);
  qvk::NPutLE32(&walk[24], 32);
  qvk::NPutLE32(&walk[28], 16);
  qvk::NPutLE32(&walk[32], 2);
  servers.m_Game.SendTo(0, walk);
  ASSERT_TRUE(Until([&] { return other->IsMoving(); }, 200));
  ASSERT_TRUE(Until([&] { return other->GetWorldPos().x > own->GetWorldPos().x; }, 1000)) << "it walked past";
  EXPECT_TRUE(Until([&] { return actors.Find(playintest::kOtherId) == nullptr; }, 2000))
      << "gone once out of sight";
  EXPECT_EQ(actors.GetOwnActor(), own);
  EXPECT_EQ(CloseWithServers(), 0);
}

// The server's logout answer (306, kind 0) leads back to the title: the
// field is torn down, the play data goes and the session ends in stages.
TEST_F(PlayInTest, TheLogoutAnswerLeadsFromTheFieldBackToTheTitle) {
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  std::vector<BYTE> logout(28, 0);
  logout[1] = 306 & 0xFF;
  logout[2] = 306 >> 8;
  logout[3] = 28;
  std::fill(logout.begin() + 5, logout.begin() + 9, 0xFF);  // no request's number
  servers.m_Game.SendTo(0, logout);
  ASSERT_TRUE(WhileServersRun([&] { return FramesUntil([&] { return Mode() == kModeReturnTitle; }); }));
  EXPECT_EQ(Context()->m_pFloorManager, nullptr);
  EXPECT_EQ(Context()->m_pMyCharaData, nullptr);
  EXPECT_FALSE(HasTask(CTaskPlayMain::kTaskId));
  EXPECT_EQ(net->m_pNetCtl->GetStatusClToGs(), qvk::NETFRMCL1_CLTOGS_STS_NON) << "the game-server link ended";
  EXPECT_EQ(CloseWithServers(), 0);
}

// The game server stops answering one request: the messenger gives it up
// after its retries, and the step that waits for it ends on the error screen.
TEST_F(PlayInTest, ARequestTheGameServerLeavesUnansweredEndsOnTheErrorScreen) {
  const struct {
    uint16_t type;
    const char16_t* line;
    size_t acks;
  } cases[] = {
      {51, u"Error, floor connect failed (-3)", 0},
      {57, u"Error, first data not answered", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    StartLoggedIn();
    servers.m_Game.m_Log.clear();
    servers.m_Game.drop = {c.type};
    EnterPlayIn();
    ASSERT_TRUE(Until([&] { return !GameMessages(c.type).empty(); }));
    clockStepMs = 1000;
    ASSERT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }, 400));
    clockStepMs = 16;
    EXPECT_EQ(GameMessages(53).size(), c.acks);
    EXPECT_NE(Log().find(c.line), std::u16string::npos);
    EXPECT_EQ(Context()->m_pFloorManager, nullptr) << "the play data went with the error screen";
    EXPECT_EQ(CloseWithServers(), 0);
  }
}

// A first data answered with a result other than 0 ends on the error screen
// as one never answered does, and the field's step never starts.
TEST_F(PlayInTest, AFirstDataAnswerWithAnErrorResultEndsOnTheErrorScreen) {
  StartLoggedIn();
  servers.m_Game.m_shFirstDataResult = 3;
  EnterPlayIn();
  bool bStepped = false;
  ASSERT_TRUE(Until([&] {
    bStepped = bStepped || HasTask(CTaskPlayMain::kTaskId);
    return Mode() == kModeErrorDisplay;
  }));
  EXPECT_FALSE(bStepped);
  EXPECT_EQ(GameMessages(57).size(), 1u);
  EXPECT_NE(Log().find(u"Error, first data not answered"), std::u16string::npos);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
