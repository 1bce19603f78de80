// The loopback game server's sample skit: a storyteller stands south-east of
// the own character; a check (198) of it ends the check (199 of kind 0) and
// starts the skit (423), as does a walk that ends beside it: two portraits fade in, each says a line in its
// balloon, and both fade out. The client's end request (424) is answered
// with the event end (208) naming the skit, which clears the stage.
#pragma once

#include "loopback/ClientMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class SkitTeller {
 public:
  static constexpr uint64_t kTellerId = 0x3000000105ull;
  static constexpr int16_t kCellsAside = 3;  // east and south of the first cell
  static constexpr uint32_t kSkitId = 0x5C17;
  static constexpr uint32_t kSkitValue = 1;
  // The stage's two speakers and where their portraits stand.
  static constexpr uint32_t kTeller = 1, kListener = 2;
  static constexpr int16_t kTellerAt[2] = {100, 300}, kListenerAt[2] = {440, 40};
  // Each speaker's line and where its balloon's bottom centre stands.
  static const std::u16string kLines[2];
  static constexpr int16_t kTellerLineAt[2] = {250, 300}, kListenerLineAt[2] = {330, 60};

  // Message 59 of the storyteller near the cell; none while off.
  std::vector<std::vector<uint8_t>> Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const;
  // For a check of the storyteller: the check's end, then the skit; none for
  // any other check or while off.
  std::vector<std::vector<uint8_t>> StartFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const;
  // For a move request (66) whose goal lies beside the storyteller: the skit.
  std::vector<uint8_t> StartOnWalk(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2],
                                   uint32_t dwFloorId) const;
  // For the end request of the sample skit (424): the event end; empty else.
  std::vector<uint8_t> EndFor(const std::vector<uint8_t>& request) const;

  // Off (the tests' default) the storyteller stays away.
  bool m_bAnswer = false;
};

// The sample skit's message 423 for the actor on the floor.
std::vector<uint8_t> SampleSkitMessage(uint64_t qwActor, uint32_t dwFloorId);

}  // namespace loopback
