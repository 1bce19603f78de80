// The loopback game server's sample event: a walk that ends on the spot a few
// cells east of the own character's first cell starts the sample talk
// (message 207) for the walking character.
#pragma once

#include <cstdint>
#include <vector>

#include "loopback/ClientMessage.h"

namespace loopback {

constexpr const char* kSpotEventScript = "Script\\Event\\spot_talk.ysb";
// The spot: the 3 x 3 cells around this offset from the first cell.
constexpr int16_t kSpotOffsetX = 4;
constexpr int16_t kSpotOffsetY = 0;

// A move request (66) whose goal lies within a lattice point of (x, y).
bool MoveEndsNear(const t_ClientMessage& move, int x, int y);

// Message 207 for a move request (66) whose goal lies on the spot; empty for
// any other message.
std::vector<uint8_t> SpotEventStart(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]);

}  // namespace loopback
