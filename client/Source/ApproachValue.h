// Moves a value toward a target by a step, from either side.
#pragma once

#include <cstdint>

// The value after the step, also stored in it; a step that would pass the
// target gives the target.
float ApproachValue(float& fValue, float fTarget, float fStep);

// A shown gauge's next value: one step toward the target, never past it nor
// past the maximum. Worked in 64 bits, so values at either end of 32 bits
// cannot overflow.
int32_t ApproachGauge(int32_t nShown, int32_t nTarget, int32_t nStep, int32_t nMax);
