// Task 20 of the title modes (2 and 3): drives the title state, feeds it the
// player's keys, shows the title menu's start frame once the state is ready,
// acts on the frame's title requests and falls back into the attract
// sequence after a minute without mouse movement.
#pragma once

#include <Gam_CNTask.h>

#include <win32.h>

class CTaskModeDataTitle;
class CTtlState;

class CTaskTitle : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  static constexpr uint32_t kIdleLimitMs = 60000;
  // Game error stored when the start frame cannot be made.
  static constexpr uint32_t kErrorNoFrame = 26;
  static constexpr const char* kTitleMusic = "MSC_MAIN_TITLE.dat";

  explicit CTaskTitle(CTaskModeDataTitle* pData);
  // Creates the start frame hidden; without it the error is stored and the task ends.
  void Init() override;
  // Destroys the start frame.
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  // Acts on a pending title request; true when one was acted on.
  bool HandleRequest(CTtlState& state, qvk::CNTaskSys* pTaskSys);
  // The title music, when none plays yet (on the pan's first step and in
  // the title menu).
  void StartTitleMusic(CTtlState& state);
  void StepMenu(CTtlState& state);
  void StepIdle(CTtlState& state);

  CTaskModeDataTitle* m_pData;
  POINT m_ptCursor{0, 0};
};
