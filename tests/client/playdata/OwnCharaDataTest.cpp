// The own character's data: its initial values, what leaving the field
// resets, the play area kept on the back buffer, and the lines of the skill
// re-learn flag.
#include "CMyCharaDataCl.h"

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CMacroDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CTaskMoviePlay.h"
#include "PlayContextFixture.h"
#include "UserDataFiles.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Checks the own character's data from its first values through play to the leaving of the field.
// Tests of plain values build a bare CMyCharaDataCl, while those that need options, chat lines or
// tasks use the object owned by the fixture's context. ResetRequests is the step that clears play
// state, yet it keeps a few fields on purpose. View offsets travel both ways between the data and
// the player options, and are limited by the size of the back buffer. The graphics object is only
// lent to the game interface, so it has to be taken back before the base fixture is torn down.
class OwnCharaDataTest : public zorvtest::PlayContextFixture {
 protected:
  OwnCharaDataTest() : PlayContextFixture({{5000, u"relearn open"}, {5001, u"relearn closed"}}) {}
  void SetUp() override {
    // The base creates the context, so own can only be fetched afterwards.
    PlayContextFixture::SetUp();
    own = context->m_pMyCharaData;
    // A fatal failure in SetUp keeps the test body from running with a null own.
    ASSERT_NE(own, nullptr);
  }
  void TearDown() override {
    gi.m_pGraphics = nullptr;
    PlayContextFixture::TearDown();
  }
  // Tests compare this count with an earlier one, so lines already in the history do not matter.
  size_t LineCount() const { return context->m_pUIManager->GetChatManager()->GetHistory().size(); }

  CMyCharaDataCl* own = nullptr;
  qvk::CNDxGraphics graphics;
};

TEST(OwnCharaData, StartsWithItsInitialValues) {
  CMyCharaDataCl own;
  EXPECT_EQ(own.m_nViewWidth, 800);
  EXPECT_EQ(own.m_nViewHeight, 600);
  // The accessor words hold the bits of floats, so 1.0f is stored as 0x3F800000 and must be read
  // by bit_cast, not by a numeric conversion.
  EXPECT_EQ(std::bit_cast<float>(own.m_adwAccessor[4]), 1.0f);
  EXPECT_EQ(std::bit_cast<float>(own.m_adwAccessor[8]), -40.0f);
  EXPECT_EQ(own.m_fRouteLimit, 6.0f);
  EXPECT_EQ(own.m_nPendingChoiceValue, -1);
  EXPECT_EQ(own.m_MoveState.m_nCellX, -1);
  EXPECT_EQ(own.m_MoveState.m_fScale, 1.0f);
  EXPECT_EQ(own.m_dwWindowPosApply, 1u);
  const uint8_t kSwitches[8] = {1, 1, 0, 0, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(own.m_abyDisplaySwitch[i], kSwitches[i]) << i;
  EXPECT_NE(own.m_pTargetMarker, nullptr);
  for (const auto& path : own.m_apRoutePaths) EXPECT_NE(path, nullptr);
  own.ReleaseFieldObjects();
  EXPECT_EQ(own.m_pTargetMarker, nullptr);
  // A second release finds the marker already null and must do nothing.
  own.ReleaseFieldObjects();
}

// The modifier is held within -1 to 1 and added to the base limit of 6. So 3.0 is kept as 1.0 and
// gives 7.0, -2.0 is kept as -1.0 and gives 5.0, and 0.5 passes unchanged and gives 6.5.
TEST(OwnCharaData, LeavingTheFieldClampsTheRouteLimitModifier) {
  const struct {
    float modifier;
    float kept;
    float limit;
  } cases[] = {{3.0f, 1.0f, 7.0f}, {-2.0f, -1.0f, 5.0f}, {0.5f, 0.5f, 6.5f}, {1.0f, 1.0f, 7.0f}, {-1.0f, -1.0f, 5.0f}};
  for (const auto& c : cases) {
    CMyCharaDataCl own;
    own.m_fRouteLimitMod = c.modifier;
    own.ResetRequests();
    EXPECT_EQ(own.m_fRouteLimitMod, c.kept) << c.modifier;
    EXPECT_EQ(own.m_fRouteLimit, c.limit) << c.modifier;
  }
  CMyCharaDataCl own;
  // NaN compares false with both bounds, so neither replaces it. The check needs isnan, because
  // NaN is not even equal to itself.
  own.m_fRouteLimitMod = std::numeric_limits<float>::quiet_NaN();
  own.ResetRequests();
  EXPECT_TRUE(std::isnan(own.m_fRouteLimitMod)) << "a modifier that is not a number stays";
}

TEST(OwnCharaData, LeavingTheFieldClearsTheStateOfThePlay) {
  CMyCharaDataCl own;
  // From here each field gets a value other than its initial one, so that a field the reset misses
  // shows up.
  own.m_dwMoveSequence = 4;
  own.m_MoveState.m_nCellX = 8;
  own.m_abyBattleInput[2] = 1;
  own.m_abyBattleInput[3] = 1;
  own.m_dwZoneChange = 2;
  own.m_dwFirstData = 1;
  own.m_dwMovieFlag = 1;
  own.m_TradeAsk.Set(5, 1, 2, u"相手");
  own.m_TradeAsk.m_abyFlags[0] = 1;
  // The fourth argument is not 0, so the action is active before the reset.
  own.m_Action.Set(3, 1, 2, 4, 9, 5);
  own.m_Action.m_dwWord = 7;
  own.m_nViewX = 40;
  own.ResetRequests();
  EXPECT_EQ(own.m_dwMoveSequence, 0u);
  EXPECT_EQ(own.m_MoveState.m_nCellX, -1);
  EXPECT_EQ(own.m_abyBattleInput[2], 0);
  EXPECT_EQ(own.m_abyBattleInput[3], 1) << "the fourth battle-input byte stays";
  EXPECT_EQ(own.m_dwZoneChange, 0u);
  EXPECT_EQ(own.m_dwFirstData, 0u);
  EXPECT_EQ(own.m_dwMovieFlag, 0u);
  EXPECT_EQ(own.m_TradeAsk.m_dwAskId, 0u);
  EXPECT_TRUE(own.m_TradeAsk.m_Name.empty());
  EXPECT_FALSE(own.m_TradeAsk.IsFlagSet());
  EXPECT_FALSE(own.m_Action.IsActive());
  EXPECT_EQ(own.m_Action.m_dwKind, 0u);
  EXPECT_EQ(own.m_Action.m_dwWord, 7u) << "the action's second word stays";
  EXPECT_EQ(own.m_nViewX, 40) << "the play area stays";
}

TEST(OwnCharaData, AskRecordsAndTheActionRecord) {
  CAskRecordCl ask;
  EXPECT_FALSE(ask.IsFlagSet());
  // A flag byte alone is not enough: without an ask id the record still counts as unset.
  ask.m_abyFlags[0] = 1;
  EXPECT_FALSE(ask.IsFlagSet()) << "no question";
  // The low half of the actor id comes before the high half: 0x55667788 and 0x11223344 join to
  // 0x1122334455667788.
  ask.Set(3, 0x55667788, 0x11223344, u"相手");
  EXPECT_EQ(ask.m_qwActorId, 0x1122334455667788ull);
  EXPECT_FALSE(ask.IsFlagSet()) << "Set clears the flags";
  ask.m_abyFlags[0] = 1;
  EXPECT_TRUE(ask.IsFlagSet());
  COwnActionRecordCl action;
  // The fourth argument decides whether the action is active: 0 here, 6 in the next call.
  action.Set(1, 2, 3, 0, 4, 5);
  EXPECT_FALSE(action.IsActive());
  action.Set(1, 2, 3, 6, 4, 5);
  EXPECT_TRUE(action.IsActive());
}

TEST_F(OwnCharaDataTest, ThePlayAreaIsKeptOnTheBackBuffer) {
  gi.m_pGraphics = &graphics;
  const struct {
    uint32_t width, height;
    int32_t x, y;
    int32_t keptX, keptY;
    bool changed;
  } cases[] = {
      {800, 600, 0, 0, 0, 0, false},       {800, 600, 10, 5, 0, 0, true},      {1024, 768, 224, 168, 224, 168, false},
      {1024, 768, 225, 168, 224, 168, true}, {1024, 768, 224, 169, 224, 168, true}, {1024, 768, -1, 0, 0, 0, true},
      {640, 480, 0, 0, 0, 0, false},
  };
  // The view is 800x600, so the greatest offset is the back buffer less that size: 1024 - 800 =
  // 224 and 768 - 600 = 168. An offset of 225 falls back to 224, and -1 rises to 0. The result is
  // true only if an offset had to change.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    graphics.m_d3dsdBackBuffer.Width = c.width;
    graphics.m_d3dsdBackBuffer.Height = c.height;
    own->m_nViewX = c.x;
    own->m_nViewY = c.y;
    EXPECT_EQ(own->ClampViewOffset(), c.changed);
    EXPECT_EQ(own->m_nViewX, c.keptX);
    EXPECT_EQ(own->m_nViewY, c.keptY);
  }
  own->m_nViewX = 12;
  own->m_nViewY = 34;
  // Saving does not limit the offsets: the back buffer is still 640x480 from the last case, yet 12
  // and 34 are stored as they are.
  own->SaveViewOffset();
  EXPECT_EQ(context->m_pPlayerOption->GetInt(kPlyOptViewX), 12);
  EXPECT_EQ(context->m_pPlayerOption->GetInt(kPlyOptViewY), 34);

  // Floor construction takes the offsets from the options, kept on the
  // back buffer (1024x768 here), and the skill camera switch.
  context->m_pPlayerOption->SetInt(kPlyOptViewX, 500);
  context->m_pPlayerOption->SetInt(kPlyOptViewY, 100);
  context->m_pPlayerOption->SetInt(kPlyOptSkillCameraEffect, 0);
  graphics.m_d3dsdBackBuffer.Width = 1024;
  graphics.m_d3dsdBackBuffer.Height = 768;
  // The stored 500 exceeds 224 and is cut, while 100 lies below 168 and stays.
  ApplyViewOffsets();
  EXPECT_EQ(own->m_nViewX, 224);
  EXPECT_EQ(own->m_nViewY, 100);
  EXPECT_EQ(own->m_bySkillCamera, 0);
  context->m_pPlayerOption->SetInt(kPlyOptSkillCameraEffect, 1);
  ApplyViewOffsets();
  EXPECT_EQ(own->m_bySkillCamera, 1);
}

TEST_F(OwnCharaDataTest, TheReLearnFlagShowsALineOnlyWhenItChanges) {
  const size_t start = LineCount();
  // The flag starts cleared, so clearing it again adds no line.
  own->ClearSkillRelearnOpen();
  EXPECT_EQ(LineCount(), start);
  own->SetSkillRelearnOpen();
  own->SetSkillRelearnOpen();
  EXPECT_EQ(LineCount(), start + 1);
  own->ClearSkillRelearnOpen();
  own->ClearSkillRelearnOpen();
  EXPECT_EQ(LineCount(), start + 2);
  EXPECT_EQ(context->m_pUIManager->GetChatManager()->GetHistory().back().strText, u"relearn closed");
}

TEST_F(OwnCharaDataTest, AMoviePlaysAsTaskTwentyThreeAndASecondOneIsIgnored) {
  qvk::CNTaskSys& tasks = *context->m_pTaskSys;
  EXPECT_FALSE(StopMovieTaskOnExit()) << "no movie";
  own->PlayMovie(3, "first.mpg");
  // The first movie is still running, so the id and the name of this one are dropped.
  own->PlayMovie(4, "second.mpg");
  EXPECT_EQ(own->m_dwMovieId, 3u);
  EXPECT_NE(dynamic_cast<CTaskMoviePlay*>(tasks.FindTask(23)), nullptr);
  EXPECT_NE(tasks.FindTask(24), nullptr);
  EXPECT_TRUE(own->IsMoviePlaying());
  EXPECT_TRUE(StopMovieTaskOnExit());
  // Taking the name also clears the movie flag, which is why the next stop call reports nothing.
  EXPECT_EQ(own->TakeMovieName(), "first.mpg");
  EXPECT_EQ(own->m_dwMovieFlag, 0u);
  EXPECT_FALSE(StopMovieTaskOnExit()) << "the flag is gone";
}

// Names from the server stay below "resource/"; a refused one is flagged
// (so that its end is reported) but plays nothing.
TEST_F(OwnCharaDataTest, AMovieNameLeavingTheResourceFolderPlaysNothing) {
  qvk::CNTaskSys& tasks = *context->m_pTaskSys;
  // The names try climbing out, absolute paths, a network share, a drive prefix, bare dots and an
  // empty name.
  for (const char* name : {"../secret.mpg", "a/../../b.mpg", "/etc/movie", "\\host\\m.mpg", "c:movie", "..", ""}) {
    own->PlayMovie(5, name);
    EXPECT_EQ(own->m_dwMovieFlag, 1u) << name;
    EXPECT_EQ(tasks.FindTask(23), nullptr) << name;
    EXPECT_FALSE(own->IsMoviePlaying()) << name;
    // Taking the name clears the flag, so the flag seen in the next round was set by that round's
    // own PlayMovie.
    EXPECT_EQ(own->TakeMovieName(), name);
  }
  // Only a path part that consists of two dots is refused, not every name containing them.
  own->PlayMovie(6, "a..b/movie.mpg");
  EXPECT_NE(tasks.FindTask(23), nullptr) << "two dots inside a name are allowed";
}

TEST_F(OwnCharaDataTest, TheManagersAreReachedThroughTheOwnData) {
  ASSERT_NE(own->m_pInfo, nullptr);
  ASSERT_NE(own->m_pManagerSet, nullptr);
  EXPECT_EQ(GetMyCharaManagers(), own->m_pManagerSet.get());
  auto macro = std::make_unique<t_MacroData>();
  macro->m_dwNumber = 3;
  // The macro now belongs to the manager set; the test reaches it only through lookups.
  own->m_pManagerSet->m_pMacros->Put(3, std::move(macro));
  // Play-in data stays apart from the managers until floor construction.
  EXPECT_EQ(own->m_pInfo->m_Macros.Find(3), nullptr);
  ASSERT_NE(FindMacroData(3), nullptr);
  EXPECT_EQ(FindMacroData(3)->m_dwNumber, 3u);
  // Frees the own data, so own dangles from here on and only the global lookups may be used.
  context->ResetPlay();
  EXPECT_EQ(GetMyCharaManagers(), nullptr);
  EXPECT_EQ(FindMacroData(3), nullptr);
}

}  // namespace
