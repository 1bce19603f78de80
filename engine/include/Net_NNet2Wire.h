// Little-endian fields of the Net2 wire formats, read and written byte by
// byte so that records keep their exact layout on any machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvk {

inline uint16_t NNet2Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t NNet2Get32(const uint8_t* p) {
  return NNet2Get16(p) | static_cast<uint32_t>(NNet2Get16(p + 2)) << 16;
}
inline uint64_t NNet2Get64(const uint8_t* p) {
  return NNet2Get32(p) | static_cast<uint64_t>(NNet2Get32(p + 4)) << 32;
}

inline void NNet2PutLE(uint8_t* p, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void NNet2Put16(uint8_t* p, uint16_t value) {
  NNet2PutLE(p, value, 2);
}
inline void NNet2Put32(uint8_t* p, uint32_t value) {
  NNet2PutLE(p, value, 4);
}
inline void NNet2Put64(uint8_t* p, uint64_t value) {
  NNet2PutLE(p, value, 8);
}

// Magic of a UDP datagram and of a TCP frame.
constexpr uint32_t NET2_PACKET_MAGIC = 0xE01B74F2;

}  // namespace qvk
