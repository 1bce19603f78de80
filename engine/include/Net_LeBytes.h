// Little-endian fields of the wire formats (frame-client messages, scrambled
// blocks, Net2 datagrams and frames), read and written byte by byte so that
// no alignment or host order matters.
#pragma once

#include <cstdint>

namespace qvk {

inline uint16_t NGetLE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t NGetLE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline uint64_t NGetLE64(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return NGetLE32(b) | uint64_t{NGetLE32(b + 4)} << 32;
}

inline void NPutLE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
}

inline void NPutLE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void NPutLE64(void* p, uint64_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace qvk
