// Fuzz target: messages from a chat server through the chat client's receive
// side, which checks their lengths and queues them. The input is a run of
// messages, each behind a 2-byte little-endian length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Cht_CNetChatCl.h"
#include "Sys_CustomAssert.h"

namespace {

// Switching to TCP would start connecting; with no server known it only
// resets the link, so no socket is ever made.
void Feed(qvk::CNNetChatCL& client, const uint8_t* data, size_t size) {
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t len = data[pos] | static_cast<size_t>(data[pos + 1]) << 8;
    pos += 2;
    const size_t take = len < size - pos ? len : size - pos;
    const std::vector<uint8_t> message(data + pos, data + pos + take);
    pos += take;
    client.OnReceive(1, message.data(), static_cast<uint32_t>(message.size()));
    client.OnDeliveryReport(1, message.data(), static_cast<uint32_t>(message.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  qvk::CNNetChatCL client;
  if (!client.Initialize(qvk::t_NetChatInit{})) std::abort();
  Feed(client, data, size);
  client.Terminate();
  return 0;
}
