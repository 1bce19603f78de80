/*
 * Runs one script as an event: Init binds the record, native object and interpreter, and Update
 * then steps the script once a frame until it ends, is stopped or runs out of time. OnStart and
 * OnEnd keep the record's use count in balance.
 */
#include "CEventContext.h"

#include "CEventExFunc.h"
#include "CIntpret.h"
#include "CScriptInfo.h"
#include "CScriptRecord.h"

#include <win32.h>

CEventContext::CEventContext() = default;

CEventContext::~CEventContext() {
  // The handle is shared with the caller, who learns here that the context is gone.
  if (m_pHandle != nullptr) m_pHandle->dwState = t_EventHandle::kEnded;
}

void CEventContext::OnStart() {
  if (m_pRecord != nullptr) ++m_pRecord->m_dwUseCount;
}

void CEventContext::OnEnd(bool /*bCompleted*/) {
  // The zero test keeps the unsigned count from wrapping.
  if (m_pRecord != nullptr && m_pRecord->m_dwUseCount != 0) --m_pRecord->m_dwUseCount;
}

bool CEventContext::Init(CScriptRecord* pRecord, int32_t nStartValue, CExScript* pLibrary, uint64_t qwActor,
                         uint64_t qwSecond) {
  CScriptInfo* pScript = pRecord->GetScript();
  if (pScript == nullptr) return false;
  m_pRecord = pRecord;
  m_pExFunc.reset(CreateExFunc());
  if (m_pExFunc != nullptr) m_pExFunc->SetContext(this);
  m_pIntpret = std::make_unique<CIntpret>();
  CExScript::ErrorList errors;
  if (m_pIntpret->Start(pScript, m_pExFunc.get(), pLibrary, &errors, nStartValue) != CIntpret::START_OK) {
    // Without an interpreter Update returns false at once, so a failed start never reaches OnEnd.
    m_pIntpret.reset();
    return false;
  }
  m_qwActor = qwActor;
  m_qwSecond = qwSecond;
  m_nStartValue = nStartValue;
  const std::string& path = pScript->GetPath();
  const size_t cut = path.find_last_of("\\/");
  // Keeps what follows the last slash of either kind: a/b\c gives c.
  m_strName = cut == std::string::npos ? path : path.substr(cut + 1);
  return true;
}

bool CEventContext::Update() {
  if (m_pIntpret == nullptr || m_pIntpret->IsEnded()) return false;
  // A limit of 0 means none. The signed difference stays right when the clock wraps: limit
  // 0xFFFFFFF0 and time 0x10 give 32, which is past it.
  if (m_dwTimeLimit != 0 && static_cast<int32_t>(timeGetTime() - m_dwTimeLimit) > 0) m_bStopped = true;
  if (m_bStopped) {
    // The context must not be updated again after this, or OnEnd would run a second time.
    OnEnd(false);
    return false;
  }
  if (m_pIntpret->Run()) return true;
  OnEnd(true);
  return false;
}
