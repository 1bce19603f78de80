// The loopback game server's synthesis counters: a walk that ends a few
// cells north of the first cell opens the elemental synthesis window (325,
// window 65), a few cells south the item synthesis window (67); the
// elemental synthesis request (367) is answered by the item list with the
// element raised and the stone, glyph vials and fee taken (107), and the
// outcome (368): success, or failure when the costs are not covered.
#pragma once

#include "loopback/ClientMessage.h"

#include <cstdint>
#include <vector>

namespace loopback {

class CraftAnswers;

class SynthesisAnswers {
 public:
  static constexpr uint16_t kElmRefineRequest = 367;
  static constexpr uint32_t kElmWindow = 65, kItemWindow = 67;
  // The spots: the 3 x 3 cells around these offsets from the first cell.
  static constexpr int16_t kElmSpotDy = -4, kItemSpotDy = 4;

  // Message 325 opening a window when the move (66) ends on a spot; empty otherwise.
  std::vector<uint8_t> OpenAtSpot(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]) const;
  // The answers to request 367; nothing for a short request.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, CraftAnswers& craft,
                                           uint32_t dwFloorId) const;

  // Off (the tests' default) the spots open nothing and 367 goes unanswered.
  bool m_bAnswer = false;
};

// The sample items of both synthesis windows added to the crafting sample:
// a ring that elemental synthesis can raise, two element stones, glyph
// vials, two effect-carrying weapons that combine, and money for the fees.
void AddSynthesisSamples(CraftAnswers& craft);

}  // namespace loopback
