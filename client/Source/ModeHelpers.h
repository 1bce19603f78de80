// Small helpers shared by the mode tasks and the drawing code.
#pragma once

#include <cstdint>

// The colour with its alpha times the factor (truncated, clamped to 0-255;
// a factor that is not a number gives 0); the colour bits stay.
uint32_t ScaleColorAlpha(uint32_t dwColor, float fFactor);
