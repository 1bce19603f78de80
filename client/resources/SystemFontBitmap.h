// The program's bitmap font: 256 x 128 pixels, 1 bit each, a 16 x 8 grid of
// 16 x 16 cells holding the characters 0x20 to 0x7E in order (rows 6 and 7
// empty); our own letters, 5 x 7 dots drawn two pixels a dot.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int kSystemFontWidth = 256;
inline constexpr int kSystemFontHeight = 128;

// Rows top first, 32 bytes each, the high bit leftmost; a set bit is ink.
std::span<const uint8_t> SystemFontBits();
