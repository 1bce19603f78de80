#include "CEventContextCl.h"

#include "CEventExFuncCl.h"
#include "NetRequestSenders.h"

CEventExFunc* CEventContextCl::CreateExFunc() {
  return new CEventExFuncCl;
}

void CEventContextCl::OnEnd(bool bCompleted) {
  CEventContext::OnEnd(bCompleted);
  // Dropped when the link is down: nothing is retried.
  NetSendEventEnd(GetName().c_str(), m_adwParams.data());
}
