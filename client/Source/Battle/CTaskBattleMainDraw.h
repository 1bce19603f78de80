// Task 30 of the battle scene: on each draw step it sets the current
// battle's view from its camera and queues one render packet, whose
// callback (DrawBattleScene) draws the battle screen.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataBattleMain;

class CTaskBattleMainDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;

  explicit CTaskBattleMainDraw(CTaskModeDataBattleMain* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataBattleMain* m_pData;
};
