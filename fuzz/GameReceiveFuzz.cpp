// Fuzz target: messages from the game server through the game-server link's
// receive callback (every type it accepts, with a seed per type), the first
// play data and one battle participant record, in a game context in play:
// floor 7 with the own actor (0x100) and the characters the seeds name
// (0x200, 0x202) besides two more, found by the floor manager and by the
// play hooks, so that a message reaches past its actor look-up. The input is
// one message; its size field is set to the input's length, as the link has
// checked it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GameNetHandlers.h"
#include "Net_LeBytes.h"
#include "RecvPacketClToGs.h"
#include "Sys_CNInfinityLoopException.h"
#include "support/ActorFloorWorld.h"
#include "support/NetContextWorld.h"

namespace {

struct GameWorld {
  GameWorld() : floor(hooks) {
    hooks.m_pManager = floor.manager;
    if (!floor.net->StartNet()) std::abort();
  }
  void Reset() {
    floor.Reset();
    floor.Make(0x200, 1, 0, 12, 12);
    floor.Make(0x202, 1, 0, 14, 12);
  }
  void EndInput() { logs.EndInput(); }

  fuzzsupport::FuzzLog logs;
  fuzzsupport::ManagerHooksOf<fuzzsupport::AllKnownHooks> hooks;
  fuzzsupport::ActorFloorWorld floor;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameWorld& world = fuzzsupport::KeptWorld<GameWorld>();
  if (size < 5) return 0;
  world.Reset();
  std::vector<uint8_t> message(data, data + std::min<size_t>(size, 0xFFFF));
  qvk::NPutLE16(message.data() + 3, static_cast<uint16_t>(message.size()));
  const uint16_t type = qvk::NGetLE16(message.data() + 1);
  // The dispatcher's cases for these two catch a run without end as the
  // receive callback does.
  try {
    if (type == 58)
      RecvFirstData(message.data(), message.size());
    else if (type == 157 && message.size() > 12)
      RecvBattleMembers(message.data() + 12, message.size() - 12, 7, 0xB1);
    else
      RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()),
                       static_cast<int>(message.size()));
  } catch (const CNInfinityLoopException&) {
  }
  world.EndInput();
  return 0;
}
