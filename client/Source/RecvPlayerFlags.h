// A character's visible flags and their announcements: the follow state
// (236), the signboard answer and notice (244, 245), the player modes (252),
// the show flags (288) and the state flags (289).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvFollowState(const uint8_t* pMsg, size_t uSize);     // 236
void RecvSignBoard(const uint8_t* pMsg, size_t uSize);       // 244, 245
void RecvPlayerMode(const uint8_t* pMsg, size_t uSize);      // 252
void RecvShowFlags(const uint8_t* pMsg, size_t uSize);       // 288
void RecvActorStateFlags(const uint8_t* pMsg, size_t uSize); // 289
