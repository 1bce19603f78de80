// A tween sequence: a queue of timed steps that move a value from its
// current value to each step's target in turn. Get reads the multimedia
// timer, starts the first step when it has not started, and ends at most one
// step per call; the current value changes only when a step ends.
#pragma once

#include "TweenEval.h"

#include <win32.h>

#include <deque>

template <class Value>
class CTweenTrack {
 public:
  explicit CTweenTrack(const Value& initial = Value{}) : m_Current(initial) {}

  // Appends a step; a duration of 0 makes it a plain step (curve 0).
  void Push(uint32_t nCurve, uint32_t nDuration, const Value& target) {
    m_Steps.push_back({nDuration == 0 ? kTweenStep : nCurve, nDuration, kTweenNotStarted, target});
  }
  // The value now.
  Value Get() {
    if (m_Steps.empty()) return m_Current;
    const uint32_t now = timeGetTime();
    if (m_Steps.front().m_dwStartTime == kTweenNotStarted) m_Steps.front().m_dwStartTime = now;
    if (IsRunning(m_Steps.front(), now)) return Eval(m_Steps.front(), now);
    m_Current = m_Steps.front().m_Target;
    m_Steps.pop_front();
    if (m_Steps.empty()) return m_Current;
    m_Steps.front().m_dwStartTime = now;
    return Eval(m_Steps.front(), now);
  }
  const Value& GetCurrent() const { return m_Current; }
  size_t GetStepCount() const { return m_Steps.size(); }

 private:
  static bool IsRunning(const t_TweenStep<Value>& step, uint32_t now) {
    return step.m_dwStartTime != kTweenNotStarted && step.m_dwStartTime != kTweenFinished &&
           now - step.m_dwStartTime <= step.m_dwDuration;
  }
  // The step's value now; a step past its time becomes finished and gives its target.
  Value Eval(t_TweenStep<Value>& step, uint32_t now) const {
    if (!IsRunning(step, now)) {
      step.m_dwStartTime = kTweenFinished;
      return step.m_Target;
    }
    return TweenValue(step.m_dwCurve, step.m_dwDuration, m_Current, step.m_Target, now - step.m_dwStartTime);
  }

  std::deque<t_TweenStep<Value>> m_Steps;
  Value m_Current;
};

using CTweenPoint = CTweenTrack<t_TweenPoint>;
using CTweenColor = CTweenTrack<uint32_t>;
using CTweenVec2 = CTweenTrack<t_TweenVec2>;
using CTweenFloat = CTweenTrack<float>;
