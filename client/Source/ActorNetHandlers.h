// The game server's messages about the actors around the player: appear,
// hide and leave (59), id lists (63, 363), runs of state records (64), the
// server flag (65), the vanish (173), the answer to the own move request
// (67) and the position list (361).
#pragma once

#include <cstddef>
#include <cstdint>

// A 59 of the leave or hide form, which carries no record run (32 bytes read).
bool IsActorLeaveOrHide(const uint8_t* pMsg);
void RecvActorAppear(const uint8_t* pMsg, size_t uSize);
void RecvActorIdList(const uint8_t* pMsg, size_t uSize);
void RecvActorStatus(const uint8_t* pMsg, size_t uSize);
void RecvActorFlag(const uint8_t* pMsg, size_t uSize);
void RecvActorVanish(const uint8_t* pMsg, size_t uSize);
void RecvActorKnown(const uint8_t* pMsg, size_t uSize);
void RecvActorPosSync(const uint8_t* pMsg, size_t uSize);
void RecvMoveRes(const uint8_t* pMsg, size_t uSize);
