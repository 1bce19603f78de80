// Whether a text on a screen can be read: inside the rectangle it is drawn in,
// the ground is the commonest colour and the ink the pixel that stands out
// most from it (a glyph's core); their contrast ratio is the one web
// guidelines define from relative luminance, and 4.5 : 1 is the least a body
// text needs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace e2e {

constexpr double kLeastContrast = 4.5;

inline double RelativeLuminance(uint32_t rgb) {
  const auto linear = [](uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

inline double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextRead {
  uint32_t ground = 0, ink = 0;  // 0xRRGGBB
  double groundShare = 0.0;      // of the rectangle's pixels
  double ratio = 1.0;
};

// The rectangle [left, right) x [top, bottom) of a frame of 0xRRGGBB pixels (alpha ignored) by rows of `width`.
inline TextRead ReadText(const std::vector<uint32_t>& frame, int width, int left, int top, int right, int bottom) {
  std::map<uint32_t, int> counts;
  int total = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x, ++total) ++counts[frame[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF];
  TextRead read;
  if (total == 0) return read;
  const auto commonest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
  read.ground = commonest->first;
  read.groundShare = double(commonest->second) / total;
  for (const auto& [colour, count] : counts) {
    const double ratio = ContrastRatio(colour, read.ground);
    if (ratio > read.ratio) read.ratio = ratio, read.ink = colour;
  }
  return read;
}

}  // namespace e2e
