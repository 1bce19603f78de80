/*
 * Computes where a tweened value stands after a given elapsed time. TweenEval works out the curve
 * in double for one number, and the TweenValue overloads run it on each component and convert the
 * result back.
 */
#include "TweenEval.h"

#include <Sys_NRand.h>

#include <cmath>

namespace {
// Both components of a pair; integers truncated toward zero.
template <class Pair>
Pair EvalPair(uint32_t nCurve, uint32_t nDuration, const Pair& from, const Pair& to, uint32_t nElapsed) {
  using Component = decltype(from.x);
  return {static_cast<Component>(TweenEval(nCurve, nDuration, from.x, to.x, nElapsed)),
          static_cast<Component>(TweenEval(nCurve, nDuration, from.y, to.y, nElapsed))};
}
}  // namespace

// The linear and ease curves divide by the duration, so they need one above 0.
double TweenEval(uint32_t nCurve, uint32_t nDuration, double from, double to, uint32_t nElapsed) {
  const double e = nElapsed;
  const double d = nDuration;
  const double delta = to - from;
  switch (nCurve) {
    case kTweenStep:
      return to;
    case kTweenLinear:
      return e / d * delta + from;
    case kTweenEaseIn:
      // From 0 to 100 in 200 ms, 100 ms gives 25.
      return e * e * delta / (d * d) + from;
    case kTweenEaseOut:
      // The mirror of ease-in: the same case gives 75 at 100 ms.
      return delta - (e - d) * (e - d) * delta / (d * d) + from;
    case kTweenRandom:
      // The start value and the elapsed time play no part here.
      return qvk::NRand(static_cast<int>(std::trunc(to))) - to;
    default:
      return from;
  }
}

t_TweenPoint TweenValue(uint32_t nCurve, uint32_t nDuration, const t_TweenPoint& from, const t_TweenPoint& to,
                        uint32_t nElapsed) {
  return EvalPair(nCurve, nDuration, from, to, nElapsed);
}

uint32_t TweenValue(uint32_t nCurve, uint32_t nDuration, uint32_t from, uint32_t to, uint32_t nElapsed) {
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double value = TweenEval(nCurve, nDuration, (from >> shift) & 0xFF, (to >> shift) & 0xFF, nElapsed);
    // Going through int32_t truncates toward zero before the mask: a byte halfway from 0 to 255 is
    // 127.5 and becomes 127.
    colour |= (static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFF) << shift;
  }
  return colour;
}

t_TweenVec2 TweenValue(uint32_t nCurve, uint32_t nDuration, const t_TweenVec2& from, const t_TweenVec2& to,
                       uint32_t nElapsed) {
  return EvalPair(nCurve, nDuration, from, to, nElapsed);
}

float TweenValue(uint32_t nCurve, uint32_t nDuration, float from, float to, uint32_t nElapsed) {
  return static_cast<float>(TweenEval(nCurve, nDuration, from, to, nElapsed));
}
