// Fingerprints of what a frame draws: a present that would show what is
// shown already presents nothing. 64 bits, so that two different frames
// taking one print is not a case worth a thought.
#pragma once

#include <cstdint>
#include <cstring>

namespace layer::d3d9 {

inline uint64_t PrintWord(uint64_t print, uint64_t word) {
  print ^= word + 0x9E3779B97F4A7C15ull + (print << 6) + (print >> 2);
  return print * 0xFF51AFD7ED558CCDull;
}

// The bytes of a plain record, eight at a time.
inline uint64_t PrintBytes(uint64_t print, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (; size >= 8; size -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    print = PrintWord(print, word);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, bytes, size);
  return PrintWord(print, rest ^ size);
}

}  // namespace layer::d3d9
