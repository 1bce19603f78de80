// The Net2 wire formats: their fields are little-endian (Net_LeBytes.h).
#pragma once

#include "Net_LeBytes.h"

#include <cstdint>

namespace qvk {

// Magic of a UDP datagram and of a TCP frame.
constexpr uint32_t NET2_PACKET_MAGIC = 0xE01B74F2;

}  // namespace qvk
