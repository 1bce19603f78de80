// The game server's messages that move other actors (and the own actor when
// the server puts it somewhere): a walk out of sight (60), placing (68), a
// pose (72), a motion alone (77) and a warp with a zone change (80).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorMoveTo(const uint8_t* pMsg, size_t uSize);       // 60
void RecvActorPositionSet(const uint8_t* pMsg, size_t uSize);  // 68
void RecvActorPose(const uint8_t* pMsg, size_t uSize);         // 72
void RecvActorMotion(const uint8_t* pMsg, size_t uSize);       // 77
void RecvActorWarp(const uint8_t* pMsg, size_t uSize);         // 80
