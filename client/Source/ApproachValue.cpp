/*
 * Steps a float or an integer gauge toward its target without overshooting, whichever side it
 * starts from.
 */
#include "ApproachValue.h"

#include <algorithm>

float ApproachValue(float& fValue, float fTarget, float fStep) {
  if (fValue < fTarget) {
    fValue += fStep;
    if (fValue > fTarget) fValue = fTarget;
  } else if (fValue > fTarget) {
    fValue -= fStep;
    if (fValue < fTarget) fValue = fTarget;
  }
  return fValue;
}

int32_t ApproachGauge(int32_t nShown, int32_t nTarget, int32_t nStep, int32_t nMax) {
  const int64_t nFrom = nShown;
  const int64_t nTo = nTarget;
  // From 95 toward 100 by 10 gives 100; a maximum of 98 then lowers it to 98.
  const int64_t nNext = nFrom < nTo ? std::min(nFrom + nStep, nTo) : std::max(nFrom - nStep, nTo);
  return static_cast<int32_t>(std::min<int64_t>(nNext, nMax));
}
