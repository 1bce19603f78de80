// Task 20 of the login and world-select mode: the title scene's step and the
// UI's input every input step; the UI's flags go to the mode data.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataServerSelect;

class CTaskServerSelectCommon : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  explicit CTaskServerSelectCommon(CTaskModeDataServerSelect* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataServerSelect* m_pData;
};
