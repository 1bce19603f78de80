// The picture an 800x600 frame should show, painted by a test rectangle by
// rectangle in drawing order, and compared with the frame (colour, not alpha).
#pragma once

#include <win32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class FramePicture {
 public:
  explicit FramePicture(uint32_t background)
      : m_Pixels(kWidth * kHeight, background), m_Ignored(kWidth * kHeight, false) {}

  void Paint(const RECT& r, uint32_t argb) {
    for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kHeight); ++y)
      for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kWidth); ++x)
        m_Pixels[size_t(y) * kWidth + size_t(x)] = argb;
  }
  // Pixels left out of the comparison (text, checked by coverage instead).
  void Ignore(const RECT& r) {
    for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kHeight); ++y)
      for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kWidth); ++x)
        m_Ignored[size_t(y) * kWidth + size_t(x)] = true;
  }
  uint32_t At(LONG x, LONG y) const { return m_Pixels[size_t(y) * kWidth + size_t(x)]; }
  // Pixels of the frame inside r with the colour (alpha not compared).
  static int Count(const std::vector<uint32_t>& frame, const RECT& r, uint32_t argb) {
    int n = 0;
    for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kHeight); ++y)
      for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kWidth); ++x)
        n += (frame[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) == (argb & 0xFFFFFF);
    return n;
  }
  // Reports the first few pixels that differ.
  void Expect(const std::vector<uint32_t>& frame) const {
    ASSERT_EQ(frame.size(), m_Pixels.size());
    int wrong = 0;
    for (size_t i = 0; i < frame.size() && wrong < 10; ++i) {
      if (m_Ignored[i] || (frame[i] & 0xFFFFFF) == (m_Pixels[i] & 0xFFFFFF)) continue;
      ++wrong;
      ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << std::hex << frame[i] << " want "
                    << m_Pixels[i];
    }
  }

 private:
  static constexpr LONG kWidth = 800, kHeight = 600;
  std::vector<uint32_t> m_Pixels;
  std::vector<bool> m_Ignored;
};
