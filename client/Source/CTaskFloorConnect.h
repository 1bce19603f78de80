// Task 23 of play-in: the floor-connect request (51) on the game-server
// link, and its answer (52) read into the own character's play-in data and
// acknowledged (53). Success leads to the field (mode 8); a refusal, a
// time-out or an answer that cannot be read closes the links and leads to
// the error screen (mode 9). A request that cannot be sent stores game
// error 19.
#pragma once

#include <Gam_CNTask.h>

#include <cstddef>
#include <cstdint>

class CMyCharaDataCl;
class CNetRequest;
class CPlaySessionCl;
class CTaskModeDataPlayIn;

class CTaskFloorConnect : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 23;
  static constexpr uint16_t kRequestSize = 56;
  static constexpr uint16_t kAckSize = 28;

  explicit CTaskFloorConnect(CTaskModeDataPlayIn* pData);
  // Lets go of a request that still waits.
  ~CTaskFloorConnect() override;
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The request of the play session's connection words, character and
  // select answer words, its checked head set, laid out in msg.
  static CNetRequest BuildRequest(const CPlaySessionCl& session, uint8_t (&msg)[kRequestSize]);

 private:
  // 1 read, -1 refused or unreadable, -3 timed out, -5 no request, 0 waiting.
  int JudgeAnswer(CMyCharaDataCl& own);

  CTaskModeDataPlayIn* m_pData;
};
