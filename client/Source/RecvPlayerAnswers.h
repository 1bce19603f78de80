// The answers to what the player did to other characters: the actor check
// (199: the actor menu or a walk), the player action (201) and the offer to
// return home while down (203, answered with 204 under its number).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorCheckRes(const uint8_t* pMsg, size_t uSize);   // 199
void RecvPlayerActionRes(const uint8_t* pMsg, size_t uSize); // 201
void RecvPostureReq(const uint8_t* pMsg, size_t uSize);      // 203
