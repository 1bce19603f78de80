// What other characters do: an emote action in place (74) and a change of
// target on the field (79; a battle's target goes to the battle).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorAction(const uint8_t* pMsg, size_t uSize);  // 74
void RecvActorTarget(const uint8_t* pMsg, size_t uSize);  // 79
