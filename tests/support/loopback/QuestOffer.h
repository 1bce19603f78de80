// The loopback game server's sample quest: a walk that ends on a spot north
// east of the first cell is offered a quest (message 279) with a time limit,
// a companion and a reward limit; the client's answer (280) is only printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loopback/ClientMessage.h"

namespace loopback {

// The spot: the 3 x 3 cells around this offset from the first cell.
constexpr int16_t kQuestOffsetX = 4;
constexpr int16_t kQuestOffsetY = -4;
// What the offer carries.
constexpr char16_t kQuestTitle[] = u"まいごの子ねこ";
constexpr uint32_t kQuestLimitMs = 30 * 60 * 1000;

// Message 279 for a move request (66) whose goal lies on the spot; empty for
// any other message.
std::vector<uint8_t> QuestOfferOnWalk(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]);

}  // namespace loopback
