// The loopback game server's effect showcase: a walk that ends on the spot a
// few cells west of the own character's first cell starts the next sample
// effect family on the walking character (message 178 with record 130), so
// that each family can be seen in turn by walking in and about the spot.
#pragma once

#include <cstdint>
#include <vector>

#include "loopback/ClientMessage.h"

namespace loopback {

class EffectShowcase {
 public:
  // The spot: the lattice points up to three across and two down or up from
  // this offset from the first cell (along the sample town's road).
  static constexpr int16_t kSpotDx = -4, kSpotDy = 0;

  // Message 178 for a move request (66) whose goal lies on the spot; empty
  // for any other message, or while off.
  std::vector<uint8_t> AfterMove(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2],
                                 uint32_t dwFloorId);

  // Off (the tests' default): walks start nothing.
  bool m_bAnswer = false;

 private:
  int m_nNext = 0;
};

}  // namespace loopback
