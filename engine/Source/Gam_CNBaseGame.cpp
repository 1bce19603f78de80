/*
 * Runs the game in fixed steps against a clock kept in hundredths of a millisecond. ExecFrame adds
 * the time since the last frame to m_u64Now and counts the steps due, then RunSteps calls
 * FrameProcess while m_u64Target trails the clock. Both move the target through AdvanceTarget, so
 * the count and the run follow one rule. A frame that is too far behind drops its backlog, and the
 * rest of a short frame is slept away. ResetFrameClock starts the clock again at zero.
 */
#include "Gam_CNBaseGame.h"

#include "Sys_CustomAssert.h"

#include <win32.h>

#include <algorithm>

namespace qvk {

namespace {

constexpr uint32_t kFps = 60;
constexpr uint32_t kTimeScale = 100;
// 100 * 1000 / 60 = 1666 in whole numbers, that is 16.66 ms.
constexpr uint32_t kPeriod = kTimeScale * 1000 / kFps;
// Within this distance of the clock a target snaps to it (display lock).
constexpr int32_t kSnap = kPeriod / 4;
// The shortest frame, in milliseconds, unless the frame presented.
constexpr uint32_t kMinFrameMs = kPeriod / kTimeScale;

float g_fMeasuredFps = 0.0f;
float g_fFpsLastTime = 0.0f;
uint32_t g_uFpsFrameCount = 0;

bool g_bDebugSwitchA = false;
bool g_bDebugSwitchB = false;
bool g_bDebugSwitchC = false;

}  // namespace

uint32_t NGetGameFps() {
  return kFps;
}
float NGetGameFpsFloat() {
  return static_cast<float>(kFps);
}
uint32_t NGetFrameTimeScale() {
  return kTimeScale;
}
uint32_t NGetFramePeriod() {
  return kPeriod;
}

void NUpdateFpsMeter() {
  const float now = static_cast<float>(timeGetTime()) * 0.001f;
  ++g_uFpsFrameCount;
  const float span = now - g_fFpsLastTime;
  // Averages over more than a second: 61 calls in 1.02 seconds give about 59.8.
  if (span > 1.0f) {
    g_fMeasuredFps = static_cast<float>(g_uFpsFrameCount) / span;
    g_uFpsFrameCount = 0;
    g_fFpsLastTime = now;
  }
}

float NGetMeasuredFps() {
  return g_fMeasuredFps;
}

bool NIsDebugSwitchA() {
  return g_bDebugSwitchA;
}
bool NIsDebugSwitchB() {
  return g_bDebugSwitchB;
}
bool NIsDebugSwitchC() {
  return g_bDebugSwitchC;
}
void NSetDebugSwitchA(bool on) {
  g_bDebugSwitchA = on;
}
void NSetDebugSwitchB(bool on) {
  g_bDebugSwitchB = on;
}

bool CNBaseGame::Init() {
  m_PerformRecorder.AddRecordId(PERFORM_FRAME_ELAPSED);
  m_PerformRecorder.AddRecordId(PERFORM_STEP_END);
  m_PerformRecorder.AddRecordId(PERFORM_FRAME_END);
  m_bInited = true;
  return true;
}

void CNBaseGame::FrameProcess(uint32_t, uint32_t, uint32_t) {}

int32_t CNBaseGame::ResetFrameClock() {
  m_dwFrameStartTime = timeGetTime();
  m_u64Now = 0;
  m_u64Target = 0;
  // The next two frames run with no elapsed time and the clock at zero.
  m_uZeroElapsedCount = 2;
  return 0;
}

void CNBaseGame::SetOneExecFrameProcess() {
  NASSERT(m_nOneExecFrameProcessSetCount >= 0);
  ++m_nOneExecFrameProcessSetCount;
}

int32_t CNBaseGame::ResetOneExecFrameProcess() {
  NASSERT(m_nOneExecFrameProcessSetCount > 0);
  if (m_nOneExecFrameProcessSetCount > 0) --m_nOneExecFrameProcessSetCount;
  return m_nOneExecFrameProcessSetCount;
}

void CNBaseGame::AdvanceTarget(uint64_t& target, bool displayLocked) const {
  if (m_u64Now <= target) return;
  // With the clock at 1700 and the target at 0, the target goes to 1666; 34 is within 416, so a
  // locked display moves it on to 1700, while an unlocked one keeps the 34 for later.
  target += kPeriod;
  if (!displayLocked) return;
  // Compared on the low words, as a signed distance.
  const int32_t distance =
      static_cast<int32_t>(static_cast<uint32_t>(m_u64Now) - static_cast<uint32_t>(target));
  if (-kSnap < distance && distance < kSnap) target = m_u64Now;
}

int32_t CNBaseGame::CountDueSteps(bool displayLocked) const {
  uint64_t target = m_u64Target;
  int32_t due = 0;
  // Runs at least once, so the count is 1 even if the clock stands still; at clock 5000 and target
  // 0 the locked result is 3.
  do {
    AdvanceTarget(target, displayLocked);
    ++due;
  } while (m_u64Now > target);
  return due;
}

void CNBaseGame::RecordSample(int32_t nID, uint32_t frame, uint64_t value) {
  if (t_NPerformRecord* pRecord = m_PerformRecorder.Find(nID)) pRecord->m_Cur = {frame, value};
}

void CNBaseGame::RunSteps(uint32_t elapsedMs, bool oneStep, bool displayLocked, uint32_t frameStart) {
  const uint32_t stepCount = static_cast<uint32_t>(m_nDueSteps);
  for (;;) {
    if (m_u64Now <= m_u64Target) {
      // Only the first pass can get here, because the loop ends once the target has caught up.
      NASSERT(m_iFrameAdvanced == 0);
      FrameProcess(0, stepCount, 0);
      if (m_bRecordPerform) RecordSample(PERFORM_STEP_END, m_uFrameCounter, timeGetTime() - frameStart);
    } else {
      FrameProcess(m_iFrameAdvanced, stepCount, elapsedMs);
      if (m_bRecordPerform) RecordSample(PERFORM_STEP_END, m_uFrameCounter, timeGetTime() - frameStart);
      // Zero is skipped when the counter wraps.
      if (++m_uFrameCounter == 0) m_uFrameCounter = 1;
      ++m_iFrameAdvanced;
    }
    AdvanceTarget(m_u64Target, displayLocked);
    if (m_nResyncRequest > 0 || oneStep) {
      // Gives up the steps still due, so they do not run in the next frame.
      m_u64Target = m_u64Now;
      m_nResyncRequest = 0;
      break;
    }
    if (m_u64Now <= m_u64Target) break;
  }
}

void CNBaseGame::SleepOutFrame(uint32_t frameStart) {
  const uint32_t spent = timeGetTime() - frameStart;
  // A frame that took 10 ms sleeps another 6.
  if (spent < kMinFrameMs) Sleep(kMinFrameMs - spent);
}

void CNBaseGame::ExecFrame() {
  if (m_bPause) return;
  const uint32_t frameStart = timeGetTime();
  // Unsigned subtraction stays right when timeGetTime wraps.
  uint32_t elapsedMs = frameStart - m_dwFrameStartTime;
  m_dwFrameStartTime = frameStart;
  if (m_uZeroElapsedCount > 0) {
    elapsedMs = 0;
    --m_uZeroElapsedCount;
    m_u64Now = 0;
    m_u64Target = 0;
  } else {
    m_u64Now += static_cast<uint32_t>(kTimeScale * elapsedMs);
  }
  if (m_bRecordPerform) {
    RecordSample(PERFORM_FRAME_ELAPSED, m_uFrameCounter, elapsedMs);
    m_PerformRecorder.BeginFrame();
  }

  const bool displayLocked = GetFps() == kFps;
  m_nDueSteps = CountDueSteps(displayLocked);
  const bool oneStep = m_nOneExecFrameProcessSetCount > 0;
  if (oneStep) m_nDueSteps = std::min(m_nDueSteps, 1);
  if (m_nDueSteps > m_nMaxDueSteps) {
    // Too far behind to catch up: drop the backlog, start from a clean clock.
    m_uZeroElapsedCount = 1;
    // With the target on the clock, RunSteps makes a single call with zero advance and zero
    // elapsed time.
    m_u64Target = m_u64Now;
    elapsedMs = 0;
  }

  OnFrameBegin();
  m_iFrameAdvanced = 0;
  RunSteps(elapsedMs, oneStep, displayLocked, frameStart);
  OnFrameEnd();
  OnFrameEnd2();
  if (m_bRecordPerform) RecordSample(PERFORM_FRAME_END, m_iFrameAdvanced, timeGetTime() - frameStart);

  Sleep(1);
  if (!SkipFrameWait()) SleepOutFrame(frameStart);
}

}  // namespace qvk
