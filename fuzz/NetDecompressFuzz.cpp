// Fuzz target: received payloads through the packet expander, into a
// destination whose size the first two bytes choose; and the input compressed
// by the sender's side, which must expand back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "NF0_CNetFrmBase.h"
#include "Sys_CustomAssert.h"

namespace {

int Expand(const std::vector<uint8_t>& payload, int capacity, std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(capacity), 0);
  int result = -1;
  return qvk::NDecompressPacket(out.data(), capacity, &result, payload.data(),
                                static_cast<int>(payload.size()));
}

void RoundTrip(const std::vector<uint8_t>& message) {
  const int max = static_cast<int>(message.size()) + 64;
  std::vector<uint8_t> packed(static_cast<size_t>(max));
  int packedSize = 0;
  const int r = qvk::NCompressPacket(true, packed.data(), max, &packedSize, message.data(),
                                     static_cast<int>(message.size()));
  if (r != 1) return;  // sent as it is
  if (packedSize <= 0 || packedSize > max) std::abort();
  packed.resize(static_cast<size_t>(packedSize));
  std::vector<uint8_t> out;
  if (Expand(packed, static_cast<int>(message.size()), out) != 1 || out != message) std::abort();
  // One byte of room too few must fail cleanly.
  if (!message.empty() && Expand(packed, static_cast<int>(message.size()) - 1, out) == 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 2) return 0;
  const int capacity = (data[0] << 8 | data[1]) * 2;
  const std::vector<uint8_t> payload(data + 2, data + size);
  std::vector<uint8_t> out;
  Expand(payload, capacity, out);
  RoundTrip(payload);
  return 0;
}
