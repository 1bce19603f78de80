// Cases of the game-server receive callback about the own character's
// battle that can run before the battle exists: a participant leaving (161,
// answered with 162), the request to enter commands (163, answered with
// 164), and the values of a battle actor's shortcut pages (175, 177).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvBattleActorLeaveReq(const uint8_t* pMsg, size_t uSize);  // 161
void RecvBattleActionReq(const uint8_t* pMsg, size_t uSize);      // 163
void RecvBattlePageValue(const uint8_t* pMsg, size_t uSize);      // 175, 177
