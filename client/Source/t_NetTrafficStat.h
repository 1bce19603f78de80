// Traffic statistics of one server link: what was sent (counted by the send
// hook) and received (counted by the receive callback), per frame and over
// periods of 3,000 ms.
#pragma once

#include <cstdint>

struct t_NetTrafficCounter {
  uint32_t m_dwFrame = 0;          // this frame's amount
  uint32_t m_dwLastFrame = 0;      // the last frame's amount
  uint32_t m_dwPeriodSum = 0;      // the running period's sum
  uint32_t m_dwPeriodMax = 0;      // the largest frame of the running period
  uint32_t m_dwLastPeriodMax = 0;  // the largest frame of the last period
  uint64_t m_qwTotal = 0;          // since creation
  uint32_t m_dwRate = 0;           // per second over the last period

  void Add(uint32_t dwAmount);
  // Ends a frame; with bPeriodEnd also the period (uSeconds long).
  void FrameStep(bool bPeriodEnd, uint32_t uSeconds);
};

struct t_NetTrafficHalf {
  t_NetTrafficCounter m_Messages;
  t_NetTrafficCounter m_Bytes;
  t_NetTrafficCounter m_WireBytes;  // received sizes before expansion; game-server link only
};

struct t_NetTrafficStat {
  static constexpr uint32_t kPeriodMs = 3000;

  t_NetTrafficHalf m_Sent;
  t_NetTrafficHalf m_Recv;
  uint32_t m_dwPeriod = kPeriodMs;
  uint32_t m_dwLastPeriodEnd = 0;  // timeGetTime

  void CountSent(uint32_t dwBytes);
  // dwWireBytes 0 adds nothing to the wire bytes (the master-server link).
  void CountRecv(uint32_t dwBytes, uint32_t dwWireBytes);
  // Once a frame.
  void FrameStep();
};
