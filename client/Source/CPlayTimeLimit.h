// The play-time limit the game server may put the player under: the limit's
// date, two counts, a kind and the play time left. The player is told how
// much time is left through system lines in the chat windows: at once when
// the record changes, then 180 minutes before the end, hourly, at 15, 10, 5
// and 1 minutes before it and every minute after it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// The twelve bytes of the server's record: offsets 20-31 of message 364.
struct t_PlayTimeLimitRec {
  uint64_t qwLimitDate = 0;  // FILETIME (UTC)
  uint8_t byCountA = 0;
  uint8_t byCountB = 0;
  uint8_t byKind = 0;  // 0 no limit, 1 and 2 two kinds of limit
  uint8_t bySpare = 0;

  // The twelve bytes as the server lays them out (little-endian date first).
  static t_PlayTimeLimitRec Read(const uint8_t* p);
};

class CPlayTimeLimit {
 public:
  static constexpr uint32_t kNoNextTick = 0xFFFFFFFF;

  // Stores the record and the milliseconds left, restarts the countdown at
  // now and notes a change (always with force; without it only when a value
  // differs). Kind 0 cancels the schedule.
  bool Update(const t_PlayTimeLimitRec& rec, uint32_t dwRemaining, bool bForce);
  // Once a frame: a changed record is told at once; otherwise, at most once
  // a second, the scheduled notice when its time has passed.
  void Poll();
  // Composes one notice, puts it into the chat windows and schedules the
  // next; nothing for kind 0.
  void ShowNotice();

  bool m_bChanged = false;
  t_PlayTimeLimitRec m_Rec;
  uint32_t m_dwRemaining = 0;
  uint32_t m_dwUpdateTick = 0;
  uint64_t m_qwUpdateTime = 0;  // FILETIME of the update
  uint32_t m_dwNextNoticeTick = 0;
  uint32_t m_dwLastPollTick = 0;

 private:
  // The minutes the notice shows (0 none, -1 the time is up) and the
  // seconds until the next notice.
  int32_t Schedule(uint32_t dwNow, uint32_t* pNextSec) const;
  std::u16string ComposeText(int32_t nShownMinutes) const;
};

using CLastPosRecord = CPlayTimeLimit;
