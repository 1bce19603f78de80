/*
 * Scales random draws by n, from rand() or from a generator, one of them shared through
 * NGetGlobalRand().
 */
#include "Sys_NRand.h"

#include <win32.h>

#include <cstdlib>

namespace qvk {

int NRand(int n) {
  return static_cast<int>(static_cast<double>(rand()) * n / 32768.0);
}

int NRandMT(CNRandMT& generator, int n) {
  // With n = 10, a draw of 2^30 gives 5.
  return static_cast<int>(static_cast<double>(generator.GetU31()) * n / 2147483648.0);
}

CNRandMT& NGetGlobalRand() {
  static CNRandMT s_rand(0);
  return s_rand;
}

void NSeedGlobalRand(uint32_t seed) {
  NGetGlobalRand().Seed(seed);
}

int NRandGlobal(int n) {
  return NRandMT(NGetGlobalRand(), n);
}

}  // namespace qvk
