/*
 * Turns a linear volume into hundredths of a decibel, so half of NVOLUME_FULL gives -602.
 */
#include "Dx8_NVolume.h"

#include <cmath>

namespace qvk {

int32_t NSeVolumeToAttenuation(float fVolume) {
  if (fVolume <= 0.0f) return -10000;
  const double db = 2000.0 * std::log10(fVolume / NVOLUME_FULL);
  return db < 0.0 ? static_cast<int32_t>(db) : 0;
}

}  // namespace qvk
