// The game object's base: a fixed-step clock that turns the irregular calls of
// the application's idle hook into 60 simulation steps a second. Each
// ExecFrame runs FrameProcess once for every due step (at least once), between
// the frame hooks, then sleeps so that a frame takes at least one period.
// Time is counted in 1/100 ms units.
#pragma once

#include "Gam_CNPerformRecorder.h"

#include <cstdint>

namespace qvk {

// Steps per second: 60.
uint32_t NGetGameFps();
float NGetGameFpsFloat();
// Clock units per millisecond: 100.
uint32_t NGetFrameTimeScale();
// Clock units per step: 1666.
uint32_t NGetFramePeriod();

// Frame-rate meter, updated once a frame by the program.
void NUpdateFpsMeter();
// Frames per second of the latest measurement (0 before the first).
float NGetMeasuredFps();

// Debug switches shown in the program's debug menu.
bool NIsDebugSwitchA();
bool NIsDebugSwitchB();
bool NIsDebugSwitchC();
void NSetDebugSwitchA(bool on);
void NSetDebugSwitchB(bool on);

class CNBaseGame {
 public:
  // Timing records kept while recording.
  static constexpr int32_t PERFORM_FRAME_ELAPSED = 1;  // {step counter, frame elapsed ms}
  static constexpr int32_t PERFORM_STEP_END = 2;       // {step counter, ms into the frame after the step}
  static constexpr int32_t PERFORM_FRAME_END = 3;      // {steps advanced, ms into the frame after the hooks}

  CNBaseGame() = default;
  CNBaseGame(const CNBaseGame&) = delete;
  CNBaseGame& operator=(const CNBaseGame&) = delete;

  virtual ~CNBaseGame() = default;
  // Prepares the timing records and sets the initialised flag; the owner
  // starts the clock with ResetFrameClock.
  virtual bool Init();
  // One frame: every due step, the hooks and the frame's sleep.
  virtual void ExecFrame();
  virtual void Term() { m_bInited = false; }
  virtual void OnFrameBegin() {}
  // One step; elapsed is the frame's milliseconds, 0 for a step that does
  // not advance the clock.
  virtual void FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs);
  virtual void OnFrameEnd2() {}
  virtual void OnFrameEnd() {}
  // Presents; true lets the frame skip the sleep that fills its period.
  virtual bool SkipFrameWait() { return false; }
  // The display's rate; at 60 the steps are locked to it.
  virtual uint32_t GetFps() { return 0; }

  // Starts the clock again: the next two frames run with elapsed 0 (after
  // long synchronous work, so that it is not caught up). Returns 0.
  int32_t ResetFrameClock();
  // Drops the due steps behind the first one of the next frame.
  void RequestResync() { ++m_nResyncRequest; }
  // While set (counted), a frame runs at most one step.
  void SetOneExecFrameProcess();
  int32_t ResetOneExecFrameProcess();
  t_NPerformRecord* FindPerformRecord(int32_t nID) { return m_PerformRecorder.Find(nID); }

  bool IsInited() const { return m_bInited; }
  void SetPause(bool pause) { m_bPause = pause; }
  bool IsPaused() const { return m_bPause; }
  // More due steps than this in one frame drop the backlog.
  void SetMaxDueSteps(int32_t limit) { m_nMaxDueSteps = limit; }
  int32_t GetMaxDueSteps() const { return m_nMaxDueSteps; }
  void SetRecordPerform(bool on) { m_bRecordPerform = on; }

  // Steps run since construction; wraps from 0xFFFFFFFF to 1, never 0.
  uint32_t GetFrameCounter() const { return m_uFrameCounter; }
  uint64_t GetNow() const { return m_u64Now; }
  uint64_t GetTarget() const { return m_u64Target; }
  uint32_t GetFrameStartTime() const { return m_dwFrameStartTime; }
  // Steps advanced so far in the current frame (the step index).
  uint32_t GetFrameAdvanced() const { return m_iFrameAdvanced; }
  int32_t GetDueSteps() const { return m_nDueSteps; }

 protected:
  bool m_bInited = false;
  bool m_bPause = false;
  uint64_t m_u64Now = 0;
  uint64_t m_u64Target = 0;
  int32_t m_nResyncRequest = 0;
  int32_t m_nOneExecFrameProcessSetCount = 0;
  uint32_t m_dwFrameStartTime = 0;
  int32_t m_nDueSteps = 0;
  uint32_t m_iFrameAdvanced = 0;
  uint32_t m_uFrameCounter = 1;
  uint32_t m_uZeroElapsedCount = 0;
  int32_t m_nMaxDueSteps = 100;
  bool m_bRecordPerform = false;
  CNPerformRecorder m_PerformRecorder;

 private:
  // Moves a target on by one period when the clock is past it; locked to a
  // 60 Hz display, a target within a quarter period of the clock snaps to it.
  void AdvanceTarget(uint64_t& target, bool displayLocked) const;
  int32_t CountDueSteps(bool displayLocked) const;
  // The step loop; elapsed is handed to every advancing step.
  void RunSteps(uint32_t elapsedMs, bool oneStep, bool displayLocked, uint32_t frameStart);
  void RecordSample(int32_t nID, uint32_t frame, uint64_t value);
  void SleepOutFrame(uint32_t frameStart);
};

}  // namespace qvk
