// What other characters show and say over their heads: an emote balloon
// (76) and a line of talk (209).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorBalloon(const uint8_t* pMsg, size_t uSize);  // 76
void RecvActorTalk(const uint8_t* pMsg, size_t uSize);     // 209
