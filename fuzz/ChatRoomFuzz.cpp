// Fuzz target: the member runs of the game server's chat-room messages (the
// room's data from offset 112, its updates from offset 124 with their
// groups). The input is a run of messages, each behind a 2-byte
// little-endian length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Chat/CChatRoomManagerCl.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    std::vector<uint64_t> members;
    try {
      CChatRoomManagerCl::ReadMembers(message.data(), message.size(), 112, false, 1, members);
      CChatRoomManagerCl::ReadMembers(message.data(), message.size(), 124, true, 2, members);
    } catch (const CNInfinityLoopException&) {
      // a run without end: the loop guard's answer
    }
  }
  return 0;
}
