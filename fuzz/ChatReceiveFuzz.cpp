// Fuzz target: messages from a chat server through the chat client's receive
// side, which checks their lengths and queues them. The input is a run of
// messages, each behind a 2-byte little-endian length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Cht_CNetChatCl.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  qvk::CNNetChatCL client;
  if (!client.Initialize(qvk::t_NetChatInit{})) std::abort();
  // Switching to TCP would start connecting; with no server known it only
  // resets the link, so no socket is ever made.
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    client.OnReceive(1, message.data(), static_cast<uint32_t>(message.size()));
    client.OnDeliveryReport(1, message.data(), static_cast<uint32_t>(message.size()));
  }
  client.Terminate();
  return 0;
}
