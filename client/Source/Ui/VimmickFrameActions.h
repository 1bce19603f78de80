// The actions of the guide's commands and timed events, and the steps of its
// idle routine, as the frame's timer slots and command table call them.
#pragma once

#include "CGWVimmickFrame.h"

struct VimmickFrameActions {
  using Fn = CGWVimmickFrame::ActionFn;
  // The function of an action kind; null for kinds without one (0, 5).
  static Fn For(int32_t nAction);

  static void PageChange(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void Exit(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void Url(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void Help(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void Pose(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void FadeOut(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void FadeIn(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);

  // The idle routine's steps A to H; the argument word carries step A's pose.
  static void StepA(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepB(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepC(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepD(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepE(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepF(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepG(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);
  static void StepH(CGWVimmickFrame& f, int32_t nCode, const t_VMBFExecParam* p, uint32_t dwArg);

 private:
  // Steps B to E: the pose that follows p, a fade-out slot and the next step.
  static void Middle(CGWVimmickFrame& f, int nStep, uint32_t dwPose, Fn pfnNext);
};
