/*
 * Runs one loop pass on the global game object, which must already be set.
 */
#include "GameFrame.h"

#include <Gam_CNBaseGame.h>
#include <ZivA_CNGameInterfaceX.h>

namespace zorvtest {

bool StepGameFrame(const t_FrameSteps& frame) {
  qvk::CNBaseGame& game = *qvk::g_pNGameInterface->m_pBaseGame;
  if (game.IsPaused()) return false;
  // Two undrawn steps run as 0 and 1 of 3, stopping before the last.
  const uint32_t count = frame.drawn ? frame.steps : frame.steps + 1;
  game.OnFrameBegin();
  for (uint32_t step = 0; step < frame.steps; ++step) game.FrameProcess(step, count, frame.elapsedMs);
  game.OnFrameEnd();
  game.OnFrameEnd2();
  game.SkipFrameWait();
  return true;
}

}  // namespace zorvtest
