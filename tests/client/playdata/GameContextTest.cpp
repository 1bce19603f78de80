// The game context: the first error wins, the texts of error codes, and the
// members that play creates and resets.
#include "CCarryRequestCl.h"
#include "CCharaTitleReqCl.h"
#include "CGameContextCl.h"
#include "CFieldBankList.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CLoginSettingCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "CStatusDraw.h"
#include "GameOptions.h"
#include "PlayContextFixture.h"

#include <Gam_CNGameProperty.h>
#include <Gam_CNTask.h>
#include <Gam_CNTaskSys.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Puts a live game context through the calls that surround play and checks which members each one
// sets, resets or frees. The table built here goes to the fixture, and the error lookups draw on
// it. The fixture hands over a context whose play has already begun, so the tests can end, reset
// and restart it. EndPlay puts values back and keeps the objects, while ResetPlay frees the play
// members and InitPlay makes them again.
std::vector<zorvtest::Sms2Message> ErrorTexts() {
  return {{3600, u"error 0"}, {3654, u"error 4"}, {3655, u"error 18"}, {3653, u"error 51"},
          {3638, u"unknown error"}, {3657, u"error 39 %s%n"}};
}

class GameContextTest : public zorvtest::PlayContextFixture {
 protected:
  GameContextTest() : PlayContextFixture(ErrorTexts()) {}
};

TEST_F(GameContextTest, TheFirstErrorStaysUntilTheErrorWatchClearsIt) {
  EXPECT_EQ(context->m_dwErrorCode, 0u);
  context->SetError(25);
  // Dropped, because 25 is still pending.
  context->SetError(18);
  EXPECT_EQ(context->m_dwErrorCode, 25u);
  context->SetErrorParam(25);
  context->ClearError();
  EXPECT_EQ(context->m_dwErrorCode, 0u);
  EXPECT_EQ(context->m_dwShownError, 25u);
  // ClearError has put the code back to 0, so 18 is accepted now, although m_dwShownError still
  // holds 25.
  context->SetError(18);
  EXPECT_EQ(context->m_dwErrorCode, 18u);
  // Setting 0 does not clear a pending code; that takes ClearError.
  context->SetError(0);
  EXPECT_EQ(context->m_dwErrorCode, 18u);
}

TEST_F(GameContextTest, ErrorCodesTurnIntoTheirMessageTexts) {
  const struct {
    uint32_t code;
    std::u16string text;
  } cases[] = {
      {0, u"error 0"},        {4, u"error 4"},        {18, u"error 18"},       {51, u"error 51"},
      {52, u"unknown error"}, {1000, u"unknown error"}, {0xFFFFFFFF, u"unknown error"},
      {39, u"error 39 %s%n"},  // a stored text comes back as it stands
      {1, u"メッセージデータを取得できない"},
  };
  // Codes 52, 1000 and 0xFFFFFFFF have no text of their own and end at entry 3638, while code 1
  // gives a fixed text that ErrorTexts does not hold.
  for (const auto& c : cases) EXPECT_EQ(CGameContextCl::GetErrorMessageText(c.code), c.text) << c.code;
}

TEST_F(GameContextTest, CreateMakesTheResidentMembersAndRegistersThePlayerOptions) {
  EXPECT_NE(context->m_pLoginSetting, nullptr);
  EXPECT_NE(context->m_pPlaySession, nullptr);
  EXPECT_NE(context->m_pKeyMapperMan, nullptr);
  ASSERT_NE(context->m_pUISystem, nullptr);
  ASSERT_NE(context->m_pStatusDraw, nullptr);
  EXPECT_EQ(context->m_pStatusDraw->GetUISystem(), context->m_pUISystem) << "status icons make their tooltips there";
  ASSERT_NE(context->m_pPlayerOption, nullptr);
  EXPECT_EQ(context->m_pPlayerOption->GetInt(1), 1);
  EXPECT_EQ(context->m_anScreenRect[2], 800);
  EXPECT_EQ(context->m_anScreenRect[3], 600);
}

TEST_F(GameContextTest, PlayMembersLiveFromInitPlayToResetPlay) {
  EXPECT_NE(context->m_pMyCharaData, nullptr);
  EXPECT_NE(context->m_pCarryRequest, nullptr);
  EXPECT_NE(context->m_pTitleRequest, nullptr);
  EXPECT_EQ(context->m_nCursorId, CGameContextCl::kCursorNormal);
  // Both values differ from their resting state, so the checks after EndPlay show a real reset.
  context->m_pMyCharaData->m_dwZoneChange = 3;
  context->m_nCursorId = 9;
  context->EndPlay();
  EXPECT_EQ(context->m_pMyCharaData->m_dwZoneChange, 0u);
  EXPECT_EQ(context->m_nCursorId, CGameContextCl::kCursorNormal);
  context->ResetPlay();
  EXPECT_EQ(context->m_pMyCharaData, nullptr);
  EXPECT_EQ(context->m_pCarryRequest, nullptr);
  EXPECT_EQ(context->m_pTitleRequest, nullptr);
  // A second reset meets members that are already null and must leave the resident ones alone.
  context->ResetPlay();
  EXPECT_NE(context->m_pLoginSetting, nullptr) << "resident members stay";
  ASSERT_TRUE(context->InitPlay());
  EXPECT_NE(context->m_pMyCharaData, nullptr);
}

TEST_F(GameContextTest, MinimumCacheModeAndTheOptionsSavedWhenPlayEnds) {
  EXPECT_FALSE(CGameContextCl::IsMinimumCacheMode()) << "no options";
  gi.m_pGameOption = new qvk::CNGameProperty;
  RegisterGameOptions(*gi.m_pGameOption);
  LoadGameOptions(*gi.m_pGameOption);
  EXPECT_FALSE(CGameContextCl::IsMinimumCacheMode());
  EXPECT_FALSE(GameOptionFileExists());
  // ResetPlay saves changed options too, so a file here would mean that loading had marked them as
  // modified.
  context->ResetPlay();
  EXPECT_FALSE(GameOptionFileExists()) << "unchanged options are not written";
  ASSERT_TRUE(context->InitPlay());
  std::filesystem::create_directories("userdata");
  // Option 17 is the one stored as MinimumCacheMode. The query sees the new value at once, before
  // anything is saved.
  gi.m_pGameOption->SetInt(17, 1);
  EXPECT_TRUE(CGameContextCl::IsMinimumCacheMode());
  context->EndPlay();
  EXPECT_NE(folder.Read("userdata/gameoption.ini").find("MinimumCacheMode=1"), std::string::npos);
}

// Does nothing when run, since only its presence under the task id matters.
class EmptyTask : public qvk::CNTask {
 public:
  void Exec(const qvk::t_NTaskFrameInfo&) override {}
};

TEST_F(GameContextTest, TheHelpPageIsTaskSeven) {
  EXPECT_FALSE(context->IsHtmlHelpOpen());
  ASSERT_NE(context->m_pTaskSys->AddTask(CGameContextCl::kHtmlHelpTaskId, new EmptyTask, 0), nullptr);
  EXPECT_TRUE(context->IsHtmlHelpOpen());
  context->CloseHtmlHelp();
  EXPECT_FALSE(context->IsHtmlHelpOpen());
}

TEST_F(GameContextTest, WindowCloseLetsTheFieldBanksGoAndBattleLeaveRestoresTheCursor) {
  CImageBankHandle bank(nullptr);
  // The test's own use keeps the count at 1 when the list lets go, so the count of this stack
  // object never falls to zero there.
  bank.AddRef();
  ASSERT_NE(context->m_pMyCharaData->m_pFieldBanks, nullptr);
  context->m_pMyCharaData->m_pFieldBanks->Touch(&bank);
  EXPECT_EQ(bank.GetUseCount(), 2);
  context->PurgeCaches(true);
  context->PurgeCaches(false);
  EXPECT_EQ(bank.GetUseCount(), 2) << "a purge keeps the banks";
  context->ReleaseOnExit();
  EXPECT_EQ(bank.GetUseCount(), 1);
  EXPECT_EQ(context->m_pMyCharaData->m_pFieldBanks->GetSize(), 0u);

  context->m_nCursorId = 9;
  context->ClearPlayEffects();
  EXPECT_EQ(context->m_nCursorId, CGameContextCl::kCursorNormal);
  context->ResetPlay();
  // The own data is gone after ResetPlay, so both calls have to cope with a null m_pMyCharaData.
  context->ReleaseOnExit();
  context->PurgeCaches(true);
}

TEST(GameContextAccess, NoContextWithoutTheProcessMain) {
  EXPECT_EQ(GetGameContext(), nullptr);
  CGameInterfaceCl gi;
  SetGameInterface(&gi);
  EXPECT_EQ(GetGameContext(), nullptr);
  // Takes back the pointer to the local gi before it goes out of scope.
  SetGameInterface(nullptr);
}

}  // namespace
