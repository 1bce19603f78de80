/*
 * Records a failure in the mode's shared data, then adds the error task. The fields are filled
 * first because that task receives only this object; without a task system the error is merely
 * recorded.
 */
#include "CTaskModeDataCharaSelect.h"

#include "CGameContextCl.h"
#include "CTaskCharaSelectError.h"

#include <Gam_CNTaskSys.h>

void CTaskModeDataCharaSelect::HandError(uint32_t dwKind, const std::u16string& body) {
  m_byErrorPending = 1;
  m_dwErrorKind = dwKind;
  m_strErrorBody = body;
  m_strErrorCaption.clear();
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pTaskSys != nullptr)
    pContext->m_pTaskSys->AddTask(CTaskCharaSelectError::kTaskId, new CTaskCharaSelectError(this), 0);
}
