// Task 22 of the field: asks the game server for the floor's first data
// (57) and waits for its answer (58, applied by the receive callback). A
// good answer starts the field's step and drawing (tasks 25 and 30); a
// refusal or a time-out closes the connections and leads to the error
// screen; a request that cannot be sent stores game error 20.
#pragma once

#include <Gam_CNTask.h>
#include <Net_CNetMessanger.h>

#include <cstdint>

class CActorCl;
class CNetRequest;
class CTaskModeDataPlayMain;

class CTaskPlayMainFirstData : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 22;
  static constexpr uint16_t kRequestSize = 40;

  explicit CTaskPlayMainFirstData(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  // Lets go of a request that still waits.
  ~CTaskPlayMainFirstData() override;
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The request of the own actor, laid out in msg.
  static CNetRequest BuildRequest(const CActorCl& own, uint8_t (&msg)[kRequestSize]);

 private:
  CTaskModeDataPlayMain* m_pData;
  qvk::t_NNetMessangerHandle m_Request;
};
