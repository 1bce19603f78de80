// Task 20 of the battle scene: binds the current battle of the play session,
// loads its background and sets the scene up (its Init); one run step later
// it adds the step task and ends. Without own data, floor or battle it
// stores game error 22, 23 or 24 and ends.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

class CTaskModeDataBattleMain;

class CTaskBattleMainInit : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  static constexpr uint32_t kErrorNoOwnData = 22;
  static constexpr uint32_t kErrorNoFloor = 23;
  static constexpr uint32_t kErrorNoBattle = 24;

  explicit CTaskBattleMainInit(CTaskModeDataBattleMain* pData) : m_pData(pData) {}
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataBattleMain* m_pData;
};
