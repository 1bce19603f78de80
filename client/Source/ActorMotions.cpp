/*
 * Chooses motion numbers from plain values and keeps no state. In SelectMoveMotion the first
 * matching rule wins: carry role, then movement, then being down, with node bits ahead of the
 * speed mode. A standing actor left over goes through MapMoveMotion.
 */
#include "ActorMotions.h"

int32_t SpeedModeMotion(int32_t nSpeedMode) {
  switch (nSpeedMode) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 24;
    case 5:
      return 38;
    default:
      return 1;
  }
}

bool IsRunWalkMotion(int32_t nMotion) {
  return nMotion == 2 || nMotion == 3 || nMotion == 24 || nMotion == 38;
}

int32_t SelectMoveMotion(uint32_t dwNodeWord, int32_t nCarryRole, int32_t nMotion, bool bDown, bool bMoving,
                         int32_t nSpeedMode, bool bKeep, uint32_t dwLookId) {
  if (nCarryRole == 1) return 14;
  if (nCarryRole == 2) return 15;
  if (bMoving) {
    if ((dwNodeWord & 1u) != 0) return 17;
    if ((dwNodeWord & 2u) != 0) return 19;
    // A walking motion already shown survives a new speed mode: with bKeep, motion 3 stays 3 in
    // mode 1 instead of becoming 2.
    if (bKeep && IsRunWalkMotion(nMotion)) return nMotion;
    return SpeedModeMotion(nSpeedMode);
  }
  if (bDown) return 7;
  if ((dwNodeWord & 1u) != 0) return 18;
  if ((dwNodeWord & 2u) != 0) return 20;
  return MapMoveMotion(dwLookId, nMotion);
}

// Motion 24 stays 24 for look 1203, becomes 33 for look 1216 and 1 for look 5.
int32_t MapMoveMotion(uint32_t dwLookId, int32_t nMotion) {
  if (dwLookId >= 1200 && dwLookId <= 1206) return nMotion == 22 ? 1 : nMotion;
  if (dwLookId == 1216) {
    if (IsRunWalkMotion(nMotion) || nMotion == 1 || nMotion == 33) return 33;
    return nMotion == 22 ? 1 : nMotion;
  }
  return nMotion == 2 || nMotion == 3 || nMotion == 22 || nMotion == 24 ? 1 : nMotion;
}

int32_t SelectIdleMotion(int32_t nMotion, uint32_t dwLookId) {
  switch (nMotion) {
    case 1:
      return dwLookId == 1216 ? 35 : 1;
    case 4:
    case 5:
    case 14:
    case 36:
    case 37:
    case 38:
      return nMotion;
    default:
      return 1;
  }
}
