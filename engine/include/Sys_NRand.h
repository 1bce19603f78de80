// Random numbers in [0, n) over the C library's generator and over the
// engine's Mersenne Twister, and the process-wide twister.
#pragma once

#include "Sys_ExRandMT.h"

#include <cstdint>

namespace qvk {

// trunc(rand() * n / 32768).
int NRand(int n);
// trunc(x * n / 2^31) with x the generator's next 31-bit number.
int NRandMT(CNRandMT& generator, int n);
// The process-wide generator, seeded with 0 at its first use.
CNRandMT& NGetGlobalRand();
void NSeedGlobalRand(uint32_t seed);
// NRandMT over the process-wide generator.
int NRandGlobal(int n);

}  // namespace qvk
