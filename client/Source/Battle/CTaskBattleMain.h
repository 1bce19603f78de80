// Task 25 of the battle scene: its step. Tells the server once that the
// client takes commands, runs the windows' input as the field does and the
// managers a battle needs (the floor runs its battles), and, once the server
// has ended the battle, plays the end (jingle, end effect at the own battle
// actor, the result at 120 steps) and returns to the field at 200 steps.
#pragma once

#include "Effect/CEffectCtrlObj.h"

#include <Gam_CNTask.h>

#include <cstdint>

class CTaskModeDataBattleMain;

class CTaskBattleMain : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 25;
  static constexpr int32_t kResultStep = 120;
  static constexpr int32_t kLeaveStep = 200;
  static constexpr uint32_t kEffectReward = 3000100;
  static constexpr uint32_t kEffectNoReward = 3000101;

  explicit CTaskBattleMain(CTaskModeDataBattleMain* pData) : m_pData(pData) {}
  ~CTaskBattleMain() override;
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  int32_t GetEndCounter() const { return m_nEndCounter; }
  bool IsCommandSent() const { return m_bCommandSent; }

 private:
  // The end of the battle; false once the field has been asked for.
  bool StepEnd(qvk::CNTaskSys* pTaskSys);

  int32_t m_nEndCounter = -1;
  CEffectCtrlObjRef m_EndEffect;
  CTaskModeDataBattleMain* m_pData;
  bool m_bCommandSent = false;
};
