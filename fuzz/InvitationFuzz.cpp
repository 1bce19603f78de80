// Fuzz target: the game server's battle-invitation messages through the
// invitation list, which checks their lengths and reads their texts inside
// them. The input is a run of messages, each behind a 2-byte little-endian
// length; a message of type 453 is an outcome, any other an invitation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CInvitationList.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CInvitationList list;
  t_InvitationLinks links;
  links.SendToServer = [](const uint8_t* message) { return message[3] == 52; };
  links.IsBoxOpen = [] { return false; };
  links.GetOwnActorId = [](uint64_t* id) {
    *id = 0x1000000000000001ull;
    return true;
  };
  list.SetLinks(links);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    const auto length = static_cast<uint32_t>(message.size());
    const bool result = length >= 3 && (message[1] | message[2] << 8) == CInvitationList::kTypeResult;
    if (result)
      list.OnResult(message.data(), length);
    else
      list.OnInvite(message.data(), length);
    list.Poll();
    if (length >= 48)
      list.Answer(message[44] | message[45] << 8 | message[46] << 16 | uint32_t(message[47]) << 24, 0);
  }
  list.Cancel(0);
  return 0;
}
