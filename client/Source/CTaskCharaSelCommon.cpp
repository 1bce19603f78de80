/*
 * Steps the title state, if there is one, and then the title UI, skipping steps without elapsed
 * time.
 */
#include "CTaskCharaSelCommon.h"

#include "CTtlState.h"
#include "TitleScreenSteps.h"

void CTaskCharaSelCommon::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  if (CTtlState* pState = GetTtlState()) pState->Update();
  StepTitleUI(info);
}
