// What other characters do: an emote action in place (74), a change of
// target on the field (79; a battle's target goes to the battle), a new
// name (357), and the emotes the player may use (418).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorAction(const uint8_t* pMsg, size_t uSize);  // 74
void RecvActorTarget(const uint8_t* pMsg, size_t uSize);  // 79
void RecvActorName(const uint8_t* pMsg, size_t uSize);    // 357
void RecvEmoteUsable(const uint8_t* pMsg, size_t uSize);  // 418
