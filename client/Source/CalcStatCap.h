// The highest value the stat allocation may raise a status parameter to.
#pragma once

#include <cstdint>

// For parameter ids 8 to 12 with the parameter's growth rate and the level:
// 1000 less what 199 levels of growth give, plus what the levels up to
// this one (at most 200) gave.
int32_t StatCapFor(float fGrowth, int32_t nLevel);
// The own character's cap; -1 without the own actor or for another id.
int32_t CalcStatCap(int32_t nParamId);
