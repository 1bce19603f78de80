// Fuzz target: the game server's chat lines (message 82: the compressed
// record, its lengths and check value, the names and texts inside it) and
// its refusals (83). The input is a run of messages, each behind a 2-byte
// little-endian length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Chat/ChatMessages.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    t_ChatLineRecord line;
    DecodeChatLine(message.data(), message.size(), line);
    ReadChatLineRecord(message.data(), message.size(), line);
  }
  return 0;
}
