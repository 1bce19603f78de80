// Task 30 of the field: on each draw step it sets the current floor's view
// on the own actor and queues one render packet at priority 0, whose
// callback (DrawFieldScene) draws the play screen. It holds the
// characters' shadow images for as long as the field is drawn.
#pragma once

#include "CCharaShadow.h"

#include <Gam_CNTask.h>

class CTaskModeDataPlayMain;

class CTaskPlayMainDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;

  explicit CTaskPlayMainDraw(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  // Loads the shadow images; without them characters have no shadow.
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  CCharaShadow* GetShadow() { return m_bShadow ? &m_Shadow : nullptr; }

 private:
  CTaskModeDataPlayMain* m_pData;
  CCharaShadow m_Shadow;
  bool m_bShadow = false;
};
