// The eight facing directions of characters: 0 down, then clockwise on the
// screen (y downwards) through down-left, left, up-left, up, up-right, right
// and down-right (7).
#pragma once

#include <cstdint>

// The direction whose eighth of the circle holds the angle (radians, from
// the x axis towards y); 6 for an angle that is not a number.
int32_t GetDir8FromAngle(float fAngle);
// The direction of a vector; 0 for (0, 0).
int32_t GetDir8FromVector(int32_t dx, int32_t dy);
