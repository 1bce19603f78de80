// The play clock of a sprite animation: the play time that picks the keys,
// and the loop time within the current pass that tells when the animation
// has ended under its loop count (n passes, -1 for ever, -2 hold the last
// frame). Shared by the drawing and the data-only players.
#pragma once

#include <cstdint>

class CSprAnimTime {
 public:
  // Loop counter 0; the count (0 stores 1); the count stored.
  int32_t SetLoop(int32_t nCount);
  void SetTime(int32_t nTime) { m_nLoopTime = m_nPlayTime = nTime; }
  void SetTimes(int32_t nLoopTime, int32_t nPlayTime) {
    m_nLoopTime = nLoopTime;
    m_nPlayTime = nPlayTime;
  }
  void ResetTime() { m_nLoopTime = m_nPlayTime = m_nLoopCounter = 0; }
  // Times, counter and length 0, loop count 1.
  void Reset();
  // Advances by dt; true when the last pass has just ended.
  bool Update(int32_t dt);
  // Passes played: play time / length, 0 for length 0.
  int32_t GetLoopIndex() const { return m_nLength ? m_nPlayTime / m_nLength : 0; }
  // Keys are looked up looped for more than one pass or for ever.
  bool IsLooped() const { return m_nLoopCount > 1 || m_nLoopCount == -1; }

  int32_t m_nLoopTime = 0;
  int32_t m_nLength = 0;
  int32_t m_nPlayTime = 0;
  int32_t m_nLoopCounter = 0;
  int32_t m_nLoopCount = 1;

 private:
  // Counts a pass; true when it was the last one (the loop time then ends at the length).
  bool CountPass();
};
