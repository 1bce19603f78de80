// Cosine and sine at the angles a loop of the draws visits: from 0 by the
// step (in the loop's unit, times the factor to radians), summed as the loops
// sum them, so that a table gives the bits the loop would. The angles are
// the same for every element, so the draws work them out once instead of a
// sine and a cosine a segment a draw.
#pragma once

#include <cmath>

template <int N>
struct TEffectAngles {
  float c[N] = {}, s[N] = {};

  // The first nCount angles (at most N) from 0 by fStep.
  static TEffectAngles Make(int nCount, float fStep, float fToRad) {
    TEffectAngles t;
    float a = 0.0f;
    for (int i = 0; i < nCount && i < N; ++i, a += fStep) {
      t.c[i] = std::cos(a * fToRad);
      t.s[i] = std::sin(a * fToRad);
    }
    return t;
  }
};
