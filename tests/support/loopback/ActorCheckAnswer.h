// The loopback game server's answer to an actor check (198): the player
// menu (199, kind 4) of the checked actor with the commands it allows; and
// the answer that a player action (200) is done (201, result 0).
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

// The commands allowed on every checked player: whisper, party invitation,
// friend registration and character information.
constexpr uint32_t kActorMenuMask = 0x40 | 0x8 | 0x2000 | 0x4000;
constexpr uint32_t kActorMenuValue = 0x199;

// Message 199 for the check request's bytes (at least 48): 12 kind 4,
// 16 the asking actor, 24 the floor, 28 the checked actor, 48 the mask,
// 52 the menu's value; empty for a short request.
std::vector<uint8_t> ActorCheckAnswer(const std::vector<uint8_t>& request, uint32_t dwFloorId,
                                      uint32_t dwMask);

// Message 201 for a player action request's bytes (at least 44): the
// word at 12, the acting actor, its floor, the target and the action kind
// of the request, result 0; empty for a short request.
std::vector<uint8_t> PlayerActionDone(const std::vector<uint8_t>& request, uint32_t dwMsgNo);

}  // namespace loopback
