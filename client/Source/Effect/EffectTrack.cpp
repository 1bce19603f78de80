/*
 * Reduces a colour value to one byte: 255.9 gives 255, 256 gives 0.
 */
#include "EffectTrack.h"

#include "EffectMath.h"

uint8_t EffectColorChannel(float fValue) {
  return static_cast<uint8_t>(EffectTruncInt(fValue) & 0xFF);
}
