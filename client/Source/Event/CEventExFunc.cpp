/*
 * Forwards the event's character ids from its context, giving 0 while none is set.
 */
#include "CEventExFunc.h"

#include "CEventContext.h"

uint64_t CEventExFunc::GetActorId() const {
  return m_pContext != nullptr ? m_pContext->GetActorId() : 0;
}

uint64_t CEventExFunc::GetSecondId() const {
  return m_pContext != nullptr ? m_pContext->GetSecondId() : 0;
}
