/*
 * Moves the title scene on before the UI, so the UI's step follows the scene's current state.
 */
#include "CTaskServerSelectCommon.h"

#include "CTaskModeDataServerSelect.h"
#include "CTtlState.h"
#include "TitleScreenSteps.h"

void CTaskServerSelectCommon::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  if (CTtlState* pState = GetTtlState()) pState->Update();
  m_pData->m_dwUIFlags = StepTitleUI(info);
}
