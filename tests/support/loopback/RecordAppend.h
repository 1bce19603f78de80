// Appends one server record (head {id, length in 4-byte units}, body zeroed
// and padded to 4 bytes) to a message under construction.
#pragma once

#include <Net_LeBytes.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopback {

// The record's start, for the caller to fill in.
inline uint8_t* AppendRecord(std::vector<uint8_t>& out, uint16_t ushId, size_t uSize) {
  uSize = (uSize + 3) / 4 * 4;
  const size_t at = out.size();
  out.resize(at + uSize, 0);
  qvk::NPutLE16(&out[at], ushId);
  qvk::NPutLE16(&out[at + 2], static_cast<uint16_t>(uSize / 4));
  return &out[at];
}

}  // namespace loopback
