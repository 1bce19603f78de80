// Little-endian 32-bit fields in byte strings, for the writers of binary
// formats and the tests that damage their fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvtest {

inline void PutLE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint32_t GetLE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace zorvtest
