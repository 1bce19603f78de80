/*
 * Holds the login mode's shared error state and releases its status query at the end. HandError
 * fills the error fields before it adds the error task, which is given only this object;
 * ClearError resets those same fields.
 */
#include "CTaskModeDataServerSelect.h"

#include "CGameContextCl.h"
#include "CTaskServerSelectError.h"
#include "ServerSelectMode.h"

#include <Gam_CNTaskSys.h>

CTaskModeDataServerSelect::~CTaskModeDataServerSelect() {
  // The unique_ptr destroys the query object only after this body, so Release still works on a
  // live object.
  if (m_pQuery) m_pQuery->Release();
}

void CTaskModeDataServerSelect::HandError(uint32_t dwKind, const std::u16string& body,
                                          const std::u16string& caption) {
  m_byErrorPending = 1;
  m_dwErrorKind = dwKind;
  m_strErrorBody = body;
  m_strErrorCaption = caption;
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pTaskSys != nullptr)
    pContext->m_pTaskSys->AddTask(kTaskServerSelectError, new CTaskServerSelectError(this), 0);
}

void CTaskModeDataServerSelect::ClearError() {
  m_byErrorPending = 0;
  m_dwErrorKind = 0;
  m_strErrorBody.clear();
  m_strErrorCaption.clear();
}
