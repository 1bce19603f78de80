// Fuzz target: the game server's messages about actors (appear, id lists,
// state records, flag, known actor, position list, the own move answer, the
// item list, the equipment list and the character-information answer)
// reaching a floor with an own actor, a standing NPC and a walking one,
// followed by 64 frames of the floor's update, 200 ms apart (past a
// removal's 60-frame countdown and the 10 s age of a state record). The
// first byte picks the message type; the rest is the message, its type and
// size fields set as the link has checked them.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Net_LeBytes.h"
#include "RecvPacketClToGs.h"
#include "RecordingHooks.h"
#include "support/ActorFloorWorld.h"

namespace {

using Hooks = fuzzsupport::ManagerHooksOf<zorvtest::RecordingHooks>;

struct ActorWorld {
  ActorWorld() : floor(hooks) { hooks.m_pManager = floor.manager; }
  Hooks hooks;
  fuzzsupport::ActorFloorWorld floor;
};

fuzzsupport::ActorFloorWorld& World() {
  static ActorWorld* world = new ActorWorld;
  return world->floor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint16_t kTypes[] = {59, 63, 64, 65, 361, 363, 67, 107, 108, 316};
  if (size < 13) return 0;
  fuzzsupport::ActorFloorWorld& world = World();
  world.Reset();
  std::vector<uint8_t> message(data + 1, data + std::min<size_t>(size, 0x10000));
  qvk::NPutLE16(message.data() + 1, kTypes[data[0] % std::size(kTypes)]);
  qvk::NPutLE16(message.data() + 3, static_cast<uint16_t>(message.size()));
  RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                   static_cast<int>(message.size()));
  // Past the 60 frames of a removal countdown and the 10 s after which a
  // state record may remove its actor.
  world.Frames(64, 200);
  return 0;
}
