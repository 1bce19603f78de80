// Timed tween steps: a curve (0 step, 1 linear, 2 ease-in, 3 ease-out, 4
// random shake; others keep the start value), a duration in milliseconds of
// the multimedia timer, a start time (0 not started, 0xFFFFFFFF finished)
// and a target; and the values the four sequence kinds move.
#pragma once

#include <cstdint>

enum : uint32_t { kTweenStep = 0, kTweenLinear = 1, kTweenEaseIn = 2, kTweenEaseOut = 3, kTweenRandom = 4 };
constexpr uint32_t kTweenNotStarted = 0;
constexpr uint32_t kTweenFinished = 0xFFFFFFFF;

template <class Value>
struct t_TweenStep {
  uint32_t m_dwCurve = kTweenLinear;
  uint32_t m_dwDuration = 0;
  uint32_t m_dwStartTime = kTweenNotStarted;
  Value m_Target{};
};

struct t_TweenPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const t_TweenPoint&) const = default;
};

struct t_TweenVec2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const t_TweenVec2&) const = default;
};

// The value of a curve at elapsed ms of the duration, from `from` to `to`.
double TweenEval(uint32_t nCurve, uint32_t nDuration, double from, double to, uint32_t nElapsed);

// The value of one component kind at the elapsed time: integers truncated
// toward zero, colours byte by byte, floats as they are.
t_TweenPoint TweenValue(uint32_t nCurve, uint32_t nDuration, const t_TweenPoint& from, const t_TweenPoint& to,
                        uint32_t nElapsed);
uint32_t TweenValue(uint32_t nCurve, uint32_t nDuration, uint32_t from, uint32_t to, uint32_t nElapsed);
t_TweenVec2 TweenValue(uint32_t nCurve, uint32_t nDuration, const t_TweenVec2& from, const t_TweenVec2& to,
                       uint32_t nElapsed);
float TweenValue(uint32_t nCurve, uint32_t nDuration, float from, float to, uint32_t nElapsed);
