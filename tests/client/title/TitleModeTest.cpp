// The title and terms modes: the tasks read the windows' title requests and
// act on them in their next step, show their frames only once the title
// state is ready, read ENTER and ESC, fall back to the attract sequence when
// idle, and store their game errors when a frame cannot be made.
#include "CGWTitleAllFrame.h"
#include "CTaskGameErrorWatch.h"
#include "CTaskLicence.h"
#include "CTaskModeDataTitle.h"
#include "CTaskTitle.h"
#include "CTtlBgData.h"
#include "LicenceMode.h"
#include "TitleMode.h"
#include "TitleScreenFixture.h"

#include <Bas_GNStr.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <layer/headless.h>

namespace titletest {
namespace {

constexpr uint32_t kTitleFrame = CGWndTtlTitleStartFrame::kCtrlId;
constexpr uint32_t kTermsFrame = CGWndTtlLicenceFrame::kCtrlId;

class TitleModeTest : public TitleScreenFixture {
 protected:
  // The title mode with the menu ready: the scene's pan skipped, the title
  // logo faded in.
  void TitleMenuReady() {
    EnterMode(2, EnterFirstTitleMode, LeaveTitleMode);
    state->SetState(CTtlState::kTitleMenu);
    for (int i = 0; i < 40 && !state->IsReady(); ++i) Step();
    ASSERT_TRUE(state->IsReady());
    Step();
  }
  // The terms mode with the camera at the terms stop.
  void TermsReady() {
    state->SetState(CTtlState::kTitleMenu);
    state->SetState(CTtlState::kTerms);
    EnterMode(4, EnterLicenceMode, LeaveLicenceMode);
    state->SnapCamera();
    Step();
    ASSERT_TRUE(state->IsReady());
  }
};

TEST_F(TitleModeTest, EachRequestIsActedOnInTheNextStepAndCleared) {
  struct Case {
    const char* name;
    bool terms;  // written in the terms mode, else in the title menu
    int32_t request;
    uint32_t mode;   // after the controller's next walk
    int32_t screen;  // the title state's screen state
  };
  const Case cases[] = {
      {"start", false, kTtlReqStart, 4, CTtlState::kTerms},
      {"quit", false, kTtlReqQuit, 2, CTtlState::kTitleMenu},
      {"agree", true, kTtlReqAgree, 5, CTtlState::kWorldSelect},
      {"decline", true, kTtlReqDecline, 3, CTtlState::kBackToTitle},
      {"unknown", false, 9, 2, CTtlState::kTitleMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.terms)
      TermsReady();
    else
      TitleMenuReady();
    state->SetRequest(c.request);
    Step();
    EXPECT_EQ(state->GetRequest(), c.request == 9 ? 9 : 0);
    EXPECT_EQ(state->GetState(), c.screen);
    Step();
    EXPECT_EQ(Mode(), c.mode);
    taskSys->KillAllTasks();
    ASSERT_TRUE(taskSys->SetTaskCtrl(1, new qvk::CNTaskCtrl));
    state->ClearRequest();
  }
}

TEST_F(TitleModeTest, TheStartFrameShowsOnceTheMenuIsReadyAndEnterStarts) {
  EnterMode(2, EnterFirstTitleMode, LeaveTitleMode);
  ASSERT_NE(ui->FindTopLevelByCtrlID(kTitleFrame), nullptr);
  // ENTER during the attract pan ends the pan at once.
  state->SetState(CTtlState::kAttractPan);
  Steps(5);
  EXPECT_FALSE(IsShown(kTitleFrame));
  Tap(DIK_RETURN);
  EXPECT_EQ(state->GetState(), CTtlState::kTitleMenu);
  // The frame waits for the title logo's fade.
  for (int i = 0; i < 29; ++i) {
    Step();
    ASSERT_FALSE(IsShown(kTitleFrame)) << i;
  }
  Step();
  EXPECT_TRUE(state->IsReady());
  EXPECT_TRUE(IsShown(kTitleFrame));
  // ENTER writes the start request; the next step acts on it.
  Tap(DIK_RETURN);
  EXPECT_EQ(state->GetRequest(), kTtlReqStart);
  Step();
  EXPECT_EQ(state->GetRequest(), 0);
  EXPECT_EQ(state->GetState(), CTtlState::kTerms);
  Step();
  EXPECT_EQ(Mode(), 4u);
  // The title's tasks and data went with the mode; the terms frame waits hidden.
  EXPECT_EQ(ui->FindTopLevelByCtrlID(kTitleFrame), nullptr);
  EXPECT_FALSE(context->m_pDataMap->IsRegisted(CTaskModeDataTitle::kDataId));
  EXPECT_FALSE(IsShown(kTermsFrame));
}

TEST_F(TitleModeTest, TheTermsFrameWaitsForTheCameraAndTakesEnterAndEsc) {
  state->SetState(CTtlState::kTitleMenu);
  state->SetState(CTtlState::kTerms);
  EnterMode(4, EnterLicenceMode, LeaveLicenceMode);
  Steps(10);
  EXPECT_FALSE(IsShown(kTermsFrame));
  // ESC while walking does nothing; ENTER only snaps the camera.
  Tap(DIK_ESCAPE);
  EXPECT_EQ(state->GetRequest(), 0);
  Tap(DIK_RETURN);
  EXPECT_TRUE(state->IsSettled());
  EXPECT_EQ(state->GetRequest(), 0);
  EXPECT_FALSE(IsShown(kTermsFrame));
  Step();
  EXPECT_TRUE(IsShown(kTermsFrame));
  Tap(DIK_ESCAPE);
  EXPECT_EQ(state->GetRequest(), kTtlReqDecline);
  Step();
  EXPECT_EQ(state->GetState(), CTtlState::kBackToTitle);
  Step();
  EXPECT_EQ(Mode(), 3u);
  EXPECT_EQ(ui->FindTopLevelByCtrlID(kTermsFrame), nullptr);
}

TEST_F(TitleModeTest, TheStartButtonIsActedOnOneStepAfterTheClick) {
  TitleMenuReady();
  ASSERT_TRUE(IsShown(kTitleFrame));
  const POINT start = CentreOf(kTitleFrame, CGWndTtlTitleStartFrame::kStartButton);
  steps.MoveMouse(start.x, start.y);
  layer::headless::DeviceMouseButton(0, true);
  Step();
  layer::headless::DeviceMouseButton(0, false);
  Step();
  // The release, a step after the press, wrote the request, and the task
  // acted on it in that step, after the UI's input.
  EXPECT_EQ(state->GetRequest(), 0);
  EXPECT_EQ(state->GetState(), CTtlState::kTerms);
  Step();
  EXPECT_EQ(Mode(), 4u);
}

TEST_F(TitleModeTest, AMinuteWithoutMouseMovementRestartsTheAttractSequence) {
  TitleMenuReady();
  ASSERT_TRUE(IsShown(kTitleFrame));
  ASSERT_NE(state->GetIdleStart(), 0u);
  Step(state->GetIdleStart() + CTaskTitle::kIdleLimitMs - timeGetTime());
  EXPECT_EQ(state->GetState(), CTtlState::kTitleMenu);
  Step(1);
  EXPECT_EQ(state->GetState(), CTtlState::kIdleRestart);
  Step();
  EXPECT_FALSE(IsShown(kTitleFrame));
  Step(CTtlState::kIdleRestartWaitMs + 1);
  EXPECT_EQ(state->GetState(), CTtlState::kStart);
}

TEST_F(TitleModeTest, AFrameThatCannotBeMadeStoresTheModesErrorWhichEndsTheProgram) {
  struct Case {
    uint32_t mode;
    qvk::NTaskModeFunc enter, leave;
    uint32_t error;
  };
  const Case cases[] = {{2, EnterFirstTitleMode, LeaveTitleMode, CTaskTitle::kErrorNoFrame},
                        {4, EnterLicenceMode, LeaveLicenceMode, CTaskLicence::kErrorNoFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    layer::headless::Reset();
    context->ClearError();
    context->m_pUISystem = nullptr;
    EnterMode(c.mode, c.enter, c.leave);
    Step();
    EXPECT_EQ(context->m_dwErrorCode, c.error);
    EXPECT_EQ(taskSys->FindTask(20), nullptr);
    // The error watch, the last task of a step, takes it: a box, then the
    // program closes without the question.
    EXPECT_EQ(CTaskGameErrorWatch::Classify(c.error), CTaskGameErrorWatch::EClass::kFatal);
    taskSys->AddTask(CTaskGameErrorWatch::kTaskId, new CTaskGameErrorWatch, 0);
    Step();
    EXPECT_EQ(context->m_dwErrorCode, 0u);
    EXPECT_EQ(context->m_dwShownError, c.error);
    ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, qvk::NToString(u"エラー"));
    MSG msg{};
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    taskSys->KillAllTasks();
    ASSERT_TRUE(taskSys->SetTaskCtrl(1, new qvk::CNTaskCtrl));
  }
  context->m_pUISystem = ui;
}

TEST_F(TitleModeTest, ReturningToTheTitleClearsTheErrorAndReloadsTheScene) {
  context->SetError(41);
  context->SetErrorParam(41);
  context->m_dwReserved = 7;
  context->m_dwActivity = 1;
  ASSERT_FALSE(state->GetScene()->IsMarkedLoaded());
  EnterMode(3, EnterReturnTitleMode, LeaveTitleMode);
  EXPECT_EQ(context->m_dwActivity, 0u);
  EXPECT_EQ(context->m_dwErrorCode, 0u);
  EXPECT_EQ(context->m_dwShownError, 0u);
  EXPECT_EQ(context->m_dwReserved, 0u);
  EXPECT_TRUE(state->GetScene()->IsMarkedLoaded());
  for (uint32_t task : {10u, 20u, 30u, 152u}) EXPECT_NE(taskSys->FindTask(task), nullptr) << task;
  EXPECT_TRUE(context->m_pDataMap->IsRegisted(CTaskModeDataTitle::kDataId));
  // No fade task was left by the mode before: none is made.
  EXPECT_EQ(taskSys->FindTask(CVrpProcessCl::kFadeTaskId), nullptr);
}

}  // namespace
}  // namespace titletest
