// Task 20 of the start-up mode: one step a frame, it applies the display
// options (the switch to full screen happens here), brings the window to
// the front with fresh input devices and then asks for the title with a
// fade.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataStartup;

class CTaskStartup : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  // The states kept in the mode data.
  static constexpr uint32_t kStepBegin = 0;
  static constexpr uint32_t kStepDisplay = 1;
  static constexpr uint32_t kStepAfterDisplay = 2;
  static constexpr uint32_t kStepFontSettings = 3;
  static constexpr uint32_t kStepFonts = 4;
  static constexpr uint32_t kStepSpriteResources = 5;
  static constexpr uint32_t kStepGameSystem = 6;
  static constexpr uint32_t kStepForeground = 8;
  static constexpr uint32_t kStepToTitle = 9;
  static constexpr uint32_t kStepFailed = 10;
  static constexpr uint32_t kStepWait = 11;

  explicit CTaskStartup(CTaskModeDataStartup* pData) : m_pData(pData) {}
  // One state per frame on steps that advance the clock; the frame's other
  // due steps are dropped so that each state gets a frame of its own.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  // The state's work; the next state.
  uint32_t RunStep(uint32_t nStep, qvk::CNTaskSys* pTaskSys);
  // The main window in front and the input devices acquired afresh.
  void TakeForeground();
  void ApplySoundOptions();

  CTaskModeDataStartup* m_pData;
};
