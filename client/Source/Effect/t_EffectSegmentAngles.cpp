/*
 * Builds the 17-entry cosine and sine table by adding the step repeatedly, since multiplying could
 * round differently from the loops it serves.
 */
#include "t_EffectSegmentAngles.h"

#include <cmath>

t_EffectSegmentAngles t_EffectSegmentAngles::Make(float fStep, float fToRad) {
  t_EffectSegmentAngles t;
  float a = 0.0f;
  for (int i = 0; i < 17; ++i, a += fStep) {
    t.c[i] = std::cos(a * fToRad);
    t.s[i] = std::sin(a * fToRad);
  }
  return t;
}
