// A frame-counted fade of an ARGB colour, channel by channel in floats
// (red, green, blue, alpha; 0 to 255); callers read the packed colour.
#pragma once

#include <array>
#include <cstdint>

class CColorFade {
 public:
  CColorFade() { Reset(0); }

  // Every channel and the packed colour become the colour; not fading.
  void Reset(uint32_t dwColour);
  // Fades from the current channels to the colour in nFrames steps; with 0
  // frames or fewer only the packed colour changes.
  void Start(uint32_t dwColour, int nFrames);
  // One frame of a running fade; the last frame lands on the target.
  void Step();
  // The packed colour from the current channels.
  void Pack();

  uint32_t GetColour() const { return m_dwPacked; }
  bool IsActive() const { return m_bActive; }

 private:
  using Channels = std::array<float, 4>;
  static Channels Split(uint32_t dwColour);

  Channels m_Start{};
  Channels m_Target{};
  Channels m_Delta{};
  Channels m_Current{};
  uint32_t m_dwPacked = 0;
  bool m_bActive = false;
  int m_nFrame = 0;
  int m_nFrames = 0;
};
