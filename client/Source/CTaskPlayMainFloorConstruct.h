// Task 21 of the field: builds the floor from the floor-connect answer kept
// in the own character's data, puts the own actor on it, reads the
// character's settings on the first floor after login, sets the field view
// on the own actor and starts the first data (task 22). A floor that cannot
// be built stores game error 20, an own actor that cannot be made 21.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayMain;

class CTaskPlayMainFloorConstruct : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 21;

  explicit CTaskPlayMainFloorConstruct(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo&) override {}

 private:
  CTaskModeDataPlayMain* m_pData;
};

