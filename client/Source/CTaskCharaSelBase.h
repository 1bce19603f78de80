// What the tasks of the character-select mode (mode 6) share: the mode data
// and, for the request tasks, the handle of the outstanding master request,
// released with the task.
#pragma once

#include <Gam_CNTask.h>
#include <Net_CNetMessanger.h>

#include <cstdint>
#include <functional>

class CTaskModeDataCharaSelect;

class CTaskCharaSelBase : public qvk::CNTask {
 public:
  CTaskCharaSelBase(CTaskModeDataCharaSelect* pData, uint32_t dwPhase);
  ~CTaskCharaSelBase() override;

 protected:
  // Stores the game error and ends the task.
  void FailWith(uint32_t dwError);
  // The outstanding request's outcome on an input step: false while it waits
  // (and, with bNoneWaits, while none was sent); otherwise nResult is
  // nTimedOut, nNone or what answered() makes of the answer.
  bool PollRequest(const qvk::t_NTaskFrameInfo& info, int nTimedOut, const std::function<int()>& answered,
                   int& nResult, bool bNoneWaits = true, int nNone = 0);

  CTaskModeDataCharaSelect* m_pData;
  qvk::t_NNetMessangerHandle m_Handle;
};
