#include "ApproachValue.h"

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
