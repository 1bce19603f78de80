// The module's part of each peer record (the network system's extension).
#pragma once

#include <win32.h>

#include "Net_CNetUserSys.h"

namespace qvk {

struct t_NNetUserClToGs : t_NNetUserBase {
  DWORD m_dwLastRecvTime;  // timeGetTime of the last receipt from this user
  int m_iNoAnswerCnt;      // unanswered liveness probes
  void* m_pvoData;         // the game's attachment

  void InitUser();
  void SetData(void* p) { m_pvoData = p; }
};

struct t_NNetUserClToMs : t_NNetUserBase {
  void* m_pvoData;

  void InitUser() { m_pvoData = nullptr; }
  void SetData(void* p) { m_pvoData = p; }
};

// Asserts that the game let go of its attachment before the user went.
void NCheckUserDataReleased(const void* pvoData);

}  // namespace qvk
