// The guide frame's idle routine: poses that follow one another while
// nothing is explained, each step a fade-out slot and the next step's slot.
#include "CGWVimmickFrame.h"
#include "VimmickFrameActions.h"

namespace {
constexpr int kSlotAnime = 2;
constexpr int kSlotFade1 = 12;
constexpr uint32_t kFadeFrames = 60;
}  // namespace

void CGWVimmickFrame::StartIdle() {
  ShowPage(0, -1, 0);
  ResetPose(kPoseNone);
  FadeInPose(kPoseIdol1, 60.0f);
  ArmIdleStep(kSlotFade1, 570, 600, VimmickFrameActions::StepA, 0);
}

void CGWVimmickFrame::ArmIdleStep(int nFadeSlot, int32_t nFadeAt, int32_t nNextAt, ActionFn pfnNext,
                                  uint32_t dwValue) {
  if (nFadeSlot >= 0) ArmTimer(nFadeSlot, nFadeAt, 0, 1, kExecCallback, VimmickFrameActions::FadeOut, nullptr, kFadeFrames);
  ArmTimer(kSlotAnime, nNextAt, 0, 1, kExecCallback, pfnNext, nullptr, dwValue);
}

int32_t CGWVimmickFrame::Random(int32_t n) {
  return int32_t(m_Random.GetU32() % uint32_t(n));
}
