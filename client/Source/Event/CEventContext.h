// One running event: one script run for one character, with its interpreter
// and native-function object.
#pragma once

#include "CExScript.h"

#include <cstdint>
#include <memory>
#include <string>

class CEventExFunc;
class CIntpret;
class CScriptRecord;
class CEventContext;

// The caller's view of a started event; the context marks it ended when it goes.
struct t_EventHandle {
  static constexpr uint32_t kRunning = 1;
  static constexpr uint32_t kEnded = 2;
  uint32_t dwState = kRunning;
  CEventContext* pContext = nullptr;
};

class CEventContext {
 public:
  CEventContext();
  virtual ~CEventContext();
  CEventContext(const CEventContext&) = delete;
  CEventContext& operator=(const CEventContext&) = delete;

  virtual CEventExFunc* CreateExFunc() = 0;
  // Raises the use count of the script record.
  virtual void OnStart();
  // Lowers it again; bCompleted false when the event was stopped.
  virtual void OnEnd(bool bCompleted);

  // The script of the record started with the native object; false when
  // the script does not load, the native object refuses or linking fails.
  bool Init(CScriptRecord* pRecord, int32_t nStartValue, CExScript* pLibrary, uint64_t qwActor,
            uint64_t qwSecond);
  // One frame of the event; false once it has ended (OnEnd has then run).
  bool Update();
  void Stop() { m_bStopped = true; }
  void SetTimeLimit(uint32_t dwTime) { m_dwTimeLimit = dwTime; }

  CIntpret* GetIntpret() const { return m_pIntpret.get(); }
  CEventExFunc* GetExFunc() const { return m_pExFunc.get(); }
  uint64_t GetActorId() const { return m_qwActor; }
  uint64_t GetSecondId() const { return m_qwSecond; }
  const std::string& GetName() const { return m_strName; }
  int32_t GetStartValue() const { return m_nStartValue; }
  uint32_t m_dwId = 0;
  // Shared with the caller, so that it outlives whichever goes first.
  std::shared_ptr<t_EventHandle> m_pHandle;

 protected:
  CScriptRecord* m_pRecord = nullptr;

 private:
  std::unique_ptr<CIntpret> m_pIntpret;
  std::unique_ptr<CEventExFunc> m_pExFunc;
  uint64_t m_qwActor = 0;
  uint64_t m_qwSecond = 0;
  std::string m_strName;
  int32_t m_nStartValue = -1;
  bool m_bStopped = false;
  uint32_t m_dwTimeLimit = 0;
};
