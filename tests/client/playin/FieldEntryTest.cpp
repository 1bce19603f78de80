// Entering the field against the loopback servers: the field's step starts
// with the floor's music and the play-state request the own data holds, the
// status window gets the own portrait and level, and a floor that cannot be
// built ends on the error screen.
#include "PlayInFixture.h"

#include "AssertRecorder.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CGWStatusWnd.h"
#include "CGWUIManager.h"
#include "MediaWriter.h"

#include <Net_LeBytes.h>

namespace {

using playintest::PlayInTest;

TEST_F(PlayInTest, TheFieldStartsWithTheFloorsMusicAndThePendingPlayState) {
  StartLoggedIn();
  ASSERT_TRUE(
      zorvtest::WriteTone((folder_->Path() / "data/resource/MSC_07.dat").string(), zorvtest::Tone{0.5}));
  servers.m_Game.m_FloorMusic = "MSC_07.wma";
  servers.m_Game.m_dwMusicVolume = 70;
  EnterPlayIn();
  // A play state left for the field to tell (a battle's end leaves one).
  ASSERT_TRUE(Until([&] { return Context()->m_pMyCharaData != nullptr; }, 200));
  CMyCharaDataCl& own = *Context()->m_pMyCharaData;
  own.m_dwPlayState = 0x51;
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));

  const std::vector<uint8_t> m = OnlyGameMessage(171, 28);
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(qvk::NGetLE32(&m[12]), servers.m_Game.m_dwFloorId) << "own word";
  EXPECT_EQ(qvk::NGetLE64(&m[16]), playintest::kCharaId) << "own id";
  EXPECT_EQ(qvk::NGetLE32(&m[24]), 0x51u);
  EXPECT_EQ(own.m_dwPlayState, 0u) << "told once";
  EXPECT_TRUE(Until([&] { return own.m_PlayStateReq.GetPtr() == nullptr; }, 200))
      << "the answer (172) drops it";

  const CGameSoundCl& sound = *Context()->m_pGameSound;
  ASSERT_TRUE(Until([&] { return sound.GetCurrentBgm().strName == "MSC_07.dat"; }, 200));
  EXPECT_GE(sound.GetCurrentBgm().nHandle, 0) << "it plays";
  EXPECT_EQ(sound.GetCurrentBgm().dwVolume, 70u);
  EXPECT_EQ(CloseWithServers(), 0);
}

// The first floor builds the status window's portrait from the own actor;
// the level row shows the level of the own record's status block.
TEST_F(PlayInTest, TheFirstFloorGivesTheStatusWindowTheOwnPortraitAndLevel) {
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  CGWStatusWnd* status = Context()->m_pUIManager->GetStatusWnd();
  ASSERT_NE(status, nullptr);
  const CCharaFace* face = status->UserPage().Face();
  ASSERT_NE(face, nullptr) << "no portrait was built";
  EXPECT_TRUE(face->IsBuilt());
  const CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  uint32_t colour = 0;
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 0, &colour, status->UserPage()), u"12") << "the sample's level";
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(PlayInTest, AFloorThatCannotBeBuiltEndsOnTheErrorScreen) {
  testsupport::ExpectAssert("map/nowhere.mpi");  // the engine reports the file it cannot load
  StartLoggedIn();
  servers.m_Game.m_MapStem = "map/nowhere";
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }));
  EXPECT_EQ(GameMessages(53).size(), 1u) << "the floor connect itself succeeded";
  EXPECT_TRUE(GameMessages(57).empty()) << "no first data without a floor";
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"Error, floor not built (20)"), std::u16string::npos);
  EXPECT_NE(log.find(u"切断: m3619 (20)"), std::u16string::npos);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
