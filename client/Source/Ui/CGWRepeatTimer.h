// The press-and-hold repeat of the controls: a first delay, then a steady
// interval, counted at frame granularity so that a late frame catches up.
#pragma once

#include <cstdint>

class CGWRepeatTimer {
 public:
  // Counts from now; delay and interval come from the UI metrics at the press.
  void Start(uint32_t now, uint32_t delay, uint32_t interval);
  // Counts anew from now without leaving the phase (the pointer is off the pressed part).
  void Hold(uint32_t now) { m_dwRepeatBase = now; }
  // The repeats due at now, moving the base past them; 0 when none is due.
  uint32_t TakeDue(uint32_t now);

 private:
  uint32_t m_dwRepeatBase = 0;
  int m_nRepeatPhase = 0;
  uint32_t m_dwRepeatDelay = 0;
  uint32_t m_dwRepeatInterval = 0;
};
