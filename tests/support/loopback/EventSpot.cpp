/*
 * Tests where a walk ends and, when that is the event spot, builds the message that starts the
 * sample script for the walker.
 */
#include "loopback/EventSpot.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <cstdlib>
#include <cstring>

namespace loopback {

bool MoveEndsNear(const t_ClientMessage& move, int x, int y) {
  if (move.m_ushType != 66) return false;
  // The cast keeps the low 16 bits with their sign, so goals at negative coordinates compare
  // correctly.
  const int dx = static_cast<int16_t>(move.U("goal_x")) - x;
  const int dy = static_cast<int16_t>(move.U("goal_y")) - y;
  return std::abs(dx) <= 1 && std::abs(dy) <= 1;
}

std::vector<uint8_t> SpotEventStart(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]) {
  constexpr size_t kNameAt = 32;
  constexpr size_t kParamsAt = 96;
  if (!MoveEndsNear(move, ashFirstCell[0] + kSpotOffsetX, ashFirstCell[1] + kSpotOffsetY)) return {};
  std::vector<uint8_t> start = GameAnswer(207, 116, 0xFFFFFFFF);
  qvk::NPutLE64(&start[12], move.U("actor_id"));
  qvk::NPutLE64(&start[24], move.U("actor_id"));
  // Copied without its terminating 0; the path must stay shorter than the 64 bytes before
  // kParamsAt.
  std::memcpy(&start[kNameAt], kSpotEventScript, std::strlen(kSpotEventScript));
  qvk::NPutLE32(&start[kParamsAt], 1);
  return start;
}

}  // namespace loopback
