// The title-side screens as the process "main" runs them: the game context
// with its title state, task system and controller, a UI system with a
// desktop, the UI key mapper (id 3) over the headless input chain, the static
// data with the title screens' messages and the title files below "data".
// On a base with a device (TitleScreenFixtureOn<GraphicsFixture>) the screens
// can be drawn as well.
#pragma once

#include "CGWScreen.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CTtlState.h"
#include "CVrpProcessCl.h"
#include "DataFolder.h"
#include "GameDataFiles.h"
#include "InputSteps.h"
#include "NgWordListWriter.h"
#include "TitleDataFiles.h"
#include "UiKeyMaps.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <layer/headless_input.h>

#include <gtest/gtest.h>

#include <memory>

namespace titletest {

using namespace zorvtest;

template <class Base>
class TitleScreenFixtureOn : public Base, protected DataFolder {
 protected:
  void SetUp() override {
    Base::SetUp();
    std::vector<Sms2Message> messages = DefaultMessages();
    for (const Sms2Message& m : TitleMessages()) messages.push_back(m);
    messages.insert(messages.end(), extraMessages.begin(), extraMessages.end());
    WriteStaticDataFiles(folder, "data", messages);
    WriteTitleFiles(folder, "data");
    WriteExtraFiles();
    gi.m_pFileSys = fileSys.get();
    gi.m_pPkdFileMap = &pkdMap;
    gi.m_pStaticData = new CStaticGameDataCl;
    mapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    mapper->Create(&steps.KeyMapMan(), UiKeyMaps(), nullptr);
    mappers.AddKeyMapper(3, mapper);
    gi.m_pKeyMapMan = &steps.KeyMapMan();
    gi.m_pKeyMapperMan = &mappers;
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
    ASSERT_TRUE(process->Create());
    context = process->m_pGameContext;
    ASSERT_TRUE(context->Create());
    context->m_pKeyMapperMan->AddKeyMapper(3, mapper);
    SetGameInterface(&gi);
    ASSERT_TRUE(gi.m_pStaticData->Load(*gi.m_pFileSys, &pkdMap, NgWordListKey().c_str()));
    ui = context->m_pUISystem;
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(ui, 0, 0, 800, 600, GWS_INPUTPASS);
    ui->Init(nullptr, desktop);
    taskSys = context->m_pTaskSys;
    ASSERT_TRUE(taskSys->SetTaskCtrl(1, new qvk::CNTaskCtrl));
    state = context->m_pTtlState;
    state->Configure(nullptr, 0, 0, "resource");
  }
  void TearDown() override {
    taskSys->KillAllTasks();
    ui->Term();
    SetGameInterface(nullptr);
    gi.m_pFileSys = nullptr;
    gi.m_pPkdFileMap = nullptr;
    gi.m_pKeyMapMan = nullptr;
    gi.m_pKeyMapperMan = nullptr;
    gi.Release();
    Base::TearDown();
  }

  // One step: the input sampled, then the task system's walk.
  void Step(uint32_t ms = 16) {
    steps.Step(ms);
    mappers.UpdateAll(0);
    const qvk::t_NTaskFrameInfo info{taskSys, true, true, 1, 0, ms};
    taskSys->Exec(info);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // A key down for one step, then up for one.
  void Tap(BYTE dik) {
    layer::headless::DeviceKey(dik, true);
    Step();
    layer::headless::DeviceKey(dik, false);
  }
  // The left button pressed and released over a screen point.
  void Click(POINT pt) {
    steps.MoveMouse(pt.x, pt.y);
    layer::headless::DeviceMouseButton(0, true);
    Step();
    layer::headless::DeviceMouseButton(0, false);
    Step();
  }
  // Press and release over the point, each a frame of the UI's input alone.
  void ClickThroughUI(POINT pt) {
    steps.MoveMouse(pt.x, pt.y);
    for (bool down : {true, false}) {
      layer::headless::DeviceMouseButton(0, down);
      steps.Step(16);
      mappers.UpdateAll(0);
      ui->ProcessInput(mapper.Get(), false, 0);
    }
  }
  // The centre of a control of a top-level window, in screen coordinates.
  POINT CentreOf(uint32_t frameId, uint32_t ctrlId) {
    CGWBase* frame = ui->FindTopLevelByCtrlID(frameId);
    CGWBase* ctrl = frame != nullptr ? FindDeep(frame, ctrlId) : nullptr;
    RECT rc{0, 0, 0, 0};
    if (ctrl != nullptr) ctrl->GetWindowRect(&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  static CGWBase* FindDeep(CGWBase* window, uint32_t ctrlId) {
    if (CGWBase* found = window->FindChildByCtrlID(ctrlId)) return found;
    for (CGWBase* child : window->GetChildren())
      if (CGWBase* found = FindDeep(child, ctrlId)) return found;
    return nullptr;
  }
  bool IsShown(uint32_t frameId) {
    CGWBase* frame = ui->FindTopLevelByCtrlID(frameId);
    return frame != nullptr && (frame->GetStyle() & GWS_VISIBLE) != 0;
  }
  // The mode the controller switched to last.
  uint32_t Mode() { return taskSys->GetTaskCtrl()->GetMode(); }
  // Switches to the mode with its functions, as the controller does.
  void EnterMode(uint32_t mode, qvk::NTaskModeFunc enter, qvk::NTaskModeFunc leave) {
    taskSys->RequestMode(mode, enter, leave, nullptr, false);
    Step();
  }

  // Files a fixture writes over the sample ones before the data is loaded.
  virtual void WriteExtraFiles() {}

  // Messages a test adds to the table before SetUp.
  std::vector<Sms2Message> extraMessages;
  InputSteps steps;
  qvk::CNKeyMapperManager mappers{&steps.KeyMapMan()};
  qvk::TNref_ptr<qvk::CNKeyMapper> mapper;
  CGameInterfaceCl gi;
  CGameContextCl* context = nullptr;
  CGWUISystem* ui = nullptr;
  qvk::CNTaskSys* taskSys = nullptr;
  CTtlState* state = nullptr;
};

using TitleScreenFixture = TitleScreenFixtureOn<::testing::Test>;

}  // namespace titletest
