// Which motion an actor shows from its movement, carry role, node and look.
#pragma once

#include <cstdint>

// The node word bits 0 and 1 choose special move (17, 19) and stand (18, 20) motions.
int32_t SelectMoveMotion(uint32_t dwNodeWord, int32_t nCarryRole, int32_t nMotion, bool bDown, bool bMoving,
                         int32_t nSpeedMode, bool bKeep, uint32_t dwLookId);
int32_t MapMoveMotion(uint32_t dwLookId, int32_t nMotion);
// The motion after one has played out.
int32_t SelectIdleMotion(int32_t nMotion, uint32_t dwLookId);
bool IsRunWalkMotion(int32_t nMotion);
// The walking motion of a speed mode.
int32_t SpeedModeMotion(int32_t nSpeedMode);
