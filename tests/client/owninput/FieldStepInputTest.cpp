// The field's step before the own actor's input: what holds the field (a
// mode change on its way, the help page, a field movie, a battle start that
// waits) blocks the own character's clicks while the managers still
// advance; the step tells the own data whether the client is in front and
// what the windows took; keys the windows took, typing keys included, and a
// pointer the windows hold never reach the field.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGWBase.h"
#include "CGWEditCtrl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "CPlayTimeLimit.h"
#include "CRouteMover.h"
#include "CTaskPlayMain.h"
#include "CVrpProcessCl.h"
#include "KeyMapperDefs.h"
#include "OwnInputFixture.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <dinput.h>

#include <functional>

namespace {

using owninput::OwnInputFixture;

constexpr POINT kGoal{20, 30};
constexpr uint16_t kTargetNextKey = 17;

// A task that only stands in the task list under its id.
class IdleTask : public qvk::CNTask {
 public:
  void Exec(const qvk::t_NTaskFrameInfo&) override {}
};

// A window of the play screen; the window tree deletes it.
class PlayWindow : public CGWBase {
 public:
  PlayWindow() { m_bAutoDelete = true; }
  int OnButtonDown(uint32_t, uint32_t, int, int) override { return 1; }
  int OnButtonUp(uint32_t, uint32_t, int, int) override { return 1; }
};

// A text field of the play screen; the window tree deletes it.
class PlayEdit : public CGWEditCtrl {
 public:
  PlayEdit() { m_bAutoDelete = true; }
};

class FieldStepInput : public OwnInputFixture {
 protected:
  void SetUp() override {
    OwnInputFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    window = new PlayWindow;
    ASSERT_TRUE(window->Create(game->m_pUISystem, nullptr, 600, 500, 100, 50, GWS_VISIBLE, 0, nullptr, nullptr, 0,
                               0, 0));
    edit = new PlayEdit;
    ASSERT_TRUE(edit->Create(game->m_pUISystem, u"", 4, 4, 80, 20, GWS_VISIBLE | GWS_CHILD, 0, window, nullptr, 1,
                             0, 0));
  }
  // One frame as the client runs it: the input, the field's step, then the
  // own actor's update (the fixture's floor is not built, so the floor
  // manager's step leaves its actors alone).
  void Step(bool foreground = true) {
    steps.Step();
    game->m_pKeyMapperMan->UpdateAll(0);
    task.Exec(qvk::t_NTaskFrameInfo{game->m_pTaskSys, foreground, true, 1, 0, 16});
    list->Update();
  }
  // A click; whether the windows took the pointer when it went down.
  bool StepClick(POINT screen) {
    MoveMouse(screen);
    Button(0, true);
    Step();
    const bool bTook = Byte(CMyCharaDataCl::INPUT_UI_POINTER);
    Button(0, false);
    Step();
    return bTook;
  }
  bool Byte(size_t i) const { return data->m_abyBattleInput[i] != 0; }
  void AddIdleTask(uint32_t id) { ASSERT_NE(game->m_pTaskSys->AddTask(id, new IdleTask, 0), nullptr); }

  CTaskPlayMain task{nullptr};
  PlayWindow* window = nullptr;
  PlayEdit* edit = nullptr;
};

TEST_F(FieldStepInput, WhatHoldsTheFieldBlocksTheOwnClicksWhileTheManagersAdvance) {
  struct Case {
    const char* what;
    std::function<void()> hold;
    std::function<void()> release;
  } cases[] = {
      {"the help page", [this] { AddIdleTask(CGameContextCl::kHtmlHelpTaskId); },
       [this] { game->CloseHtmlHelp(); }},
      {"a field movie",
       [this] {
         data->m_dwMovieFlag = 1;
         AddIdleTask(CMyCharaDataCl::kMovieTaskId);
       },
       [this] {
         data->m_dwMovieFlag = 0;
         game->m_pTaskSys->KillTaskID(CMyCharaDataCl::kMovieTaskId, 0);
       }},
      {"a mode change on its way",
       [this] {
         ASSERT_TRUE(game->m_pTaskSys->SetTaskCtrl(CVrpProcessCl::kTaskCtrlId, new qvk::CNTaskCtrl));
         ASSERT_TRUE(game->m_pTaskSys->RequestMode(3, nullptr, nullptr, nullptr, true));
       },
       [this] { game->m_pTaskSys->KillTaskID(CVrpProcessCl::kTaskCtrlId, 0); }},
      {"a battle start that waits",
       [this] {
         data->m_dwBattleState = 1;
         data->m_anBattleState[0] = 30;  // the own actor's start point lies elsewhere
         data->m_anBattleState[1] = 40;
         data->m_dwBattleStartTime = timeGetTime();
       },
       [this] { data->m_dwBattleState = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hold();
    // The managers step on: a changed play-time limit is told at once.
    game->m_pPlayTimeLimit->Update(t_PlayTimeLimitRec{0, 0, 0, 1, 0}, 60 * 60000, true);
    StepClick(ScreenOfCell(kGoal));
    EXPECT_TRUE(Byte(CMyCharaDataCl::INPUT_BLOCKED));
    EXPECT_FALSE(own->IsMoving());
    EXPECT_FALSE(game->m_pPlayTimeLimit->m_bChanged);
    c.release();
    StepClick(ScreenOfCell(kGoal));
    EXPECT_FALSE(Byte(CMyCharaDataCl::INPUT_BLOCKED));
    EXPECT_TRUE(own->IsMoving());
    own->GetMover()->Stop();
    data->CancelMoveReq();
  }
}

// There is no battle mode: a battle whose combatants stand ready fails to
// start, and the same step's click walks.
TEST_F(FieldStepInput, ABattleThatCannotOpenFailsToStartAndTheFieldWalksOn) {
  ASSERT_TRUE(game->m_pPlaySession->SetNextBattle(0x77, 5));
  data->m_dwBattleState = 1;
  data->m_dwBattleStartTime = timeGetTime();
  StepClick(ScreenOfCell(kGoal));
  EXPECT_FALSE(Byte(CMyCharaDataCl::INPUT_BLOCKED));
  EXPECT_TRUE(own->IsMoving());
  EXPECT_EQ(data->m_dwBattleState, 0u);
  EXPECT_FALSE(game->m_pPlaySession->HasNextBattle());
  EXPECT_FALSE(game->m_pPlaySession->HasBattle()) << "it never became the current battle";
}

TEST_F(FieldStepInput, TheStepTellsTheOwnDataWhetherTheClientIsInFront) {
  Step(false);
  EXPECT_FALSE(Byte(CMyCharaDataCl::INPUT_FOREGROUND));
  Step(true);
  EXPECT_TRUE(Byte(CMyCharaDataCl::INPUT_FOREGROUND));
}

TEST_F(FieldStepInput, APointerTheWindowsHoldDoesNotWalk) {
  game->m_pUISystem->SetCapture(window);
  EXPECT_TRUE(StepClick(ScreenOfCell(kGoal)));
  EXPECT_FALSE(own->IsMoving());
  game->m_pUISystem->ReleaseCapture();
  EXPECT_FALSE(StepClick(ScreenOfCell(kGoal)));
  EXPECT_TRUE(own->IsMoving());
}

// A player who bound the next target to Q types a Q into a window: the
// field does not see it; with the keyboard free the same key reaches it.
TEST_F(FieldStepInput, KeysTheWindowsTakeTypingKeysIncludedNeverReachTheField) {
  qvk::CNKeyMapper* play = game->m_pKeyMapperMan->GetKeyMapper(kKeyMapperPlay);
  play->SetKey(kTargetNextKey, 0, DIK_Q, 0);
  play->SetKey(6, 0, DIK_LEFT, 0);
  const auto pressed = [&](uint16_t key) { return play->GetKeyMapState(key)[qvk::NKMS_PRESSED] != 0; };
  // Text typed into a field of the windows; a window with the focus but no
  // text input leaves the keys to the field.
  game->m_pUISystem->SetFocus(edit);
  for (BYTE key : {BYTE{DIK_Q}, BYTE{DIK_LEFT}}) Key(key, true);
  Step();
  EXPECT_TRUE(Byte(CMyCharaDataCl::INPUT_UI_KEYS));
  EXPECT_FALSE(pressed(kTargetNextKey)) << "a typing key";
  EXPECT_FALSE(pressed(6)) << "an arrow key";
  for (BYTE key : {BYTE{DIK_Q}, BYTE{DIK_LEFT}}) Key(key, false);
  Step();

  game->m_pUISystem->SetFocus(window);
  Step();
  for (BYTE key : {BYTE{DIK_Q}, BYTE{DIK_LEFT}}) Key(key, true);
  Step();
  EXPECT_FALSE(Byte(CMyCharaDataCl::INPUT_UI_KEYS));
  EXPECT_TRUE(pressed(kTargetNextKey));
  EXPECT_TRUE(pressed(6));
}

}  // namespace
