// The battle's own message to the game server: the own battle actor's action
// request (167), which the server answers with record 90.
#pragma once

#include "Battle/t_BtlActReq.h"

#include <cstdint>

constexpr uint16_t kBattleActionReqType = 167;
constexpr uint16_t kBattleActionReqSize = 92;

// Nothing is sent without the game-server link; false then.
bool NetSendBattleActionReq(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwUid, const t_BtlActReq& req);
