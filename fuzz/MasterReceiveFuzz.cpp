// Fuzz target: answers from the master server through the master-server
// link's receive callback, which counts them and keeps the bytes of each
// answer for its waiting request. The input is one message; its size field
// is set to the input's length, as the link has checked it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Net_LeBytes.h"
#include "RecvPacketClToMs.h"
#include "support/NetContextWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NetContextWorld& world = fuzzsupport::World();
  if (size < 5) return 0;
  std::vector<uint8_t> message(data, data + std::min<size_t>(size, 0xFFFF));
  qvk::NPutLE16(message.data() + 3, static_cast<uint16_t>(message.size()));
  RecvPacketClToMs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
  world.EndInput();
  return 0;
}
