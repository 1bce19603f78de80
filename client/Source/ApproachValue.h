// Moves a value toward a target by a step, from either side.
#pragma once

// The value after the step, also stored in it; a step that would pass the
// target gives the target.
float ApproachValue(float& fValue, float fTarget, float fStep);
