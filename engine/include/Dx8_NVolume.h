// Volumes of music and sound effects: f32 on a scale of 0 to 10, 10 full.
#pragma once

#include <cstdint>

namespace qvk {

constexpr float NVOLUME_FULL = 10.0f;

// 2000 x log10(v / 10) hundredths of a decibel (toward zero), at most 0;
// -10000 for v <= 0.
int32_t NSeVolumeToAttenuation(float fVolume);

}  // namespace qvk
