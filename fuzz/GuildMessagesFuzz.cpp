// Fuzz target: the circle manager's answers from the game server, above all
// the circle data with its record run. The input is a run of messages, each
// behind a 2-byte little-endian length; the message's type picks its
// handler, and the data answer is also decoded on its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ENetOwnerMsg.h"
#include "Social/CGuildManagerCl.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const struct {
    uint16_t ushType;
    ENetOwnerMsg eOwner;
  } kOwners[] = {
      {380, ENetOwnerMsg::GuildCreateRes}, {382, ENetOwnerMsg::GuildDisbandRes},
      {383, ENetOwnerMsg::GuildDisbanded}, {385, ENetOwnerMsg::GuildMessage},
      {387, ENetOwnerMsg::GuildCardRes},   {391, ENetOwnerMsg::GuildKickRes},
      {393, ENetOwnerMsg::GuildLeaderRes}, {395, ENetOwnerMsg::GuildRightsRes},
  };
  CGuildManagerCl guilds;
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    if (message.size() < 12) continue;
    try {
      const uint16_t ushType = static_cast<uint16_t>(message[1] | message[2] << 8);
      ENetOwnerMsg eOwner = kOwners[ushType % 8].eOwner;
      for (const auto& owner : kOwners)
        if (owner.ushType == ushType) eOwner = owner.eOwner;
      guilds.OnOwnerMessage(eOwner, message.data(), message.size());
      CGuildDataCl one;
      one.Decode(message.data(), message.size(), 28);
    } catch (const CNInfinityLoopException&) {
    }
    guilds.Update();
  }
  return 0;
}
