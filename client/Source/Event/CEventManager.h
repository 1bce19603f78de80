// Starts events by script name, advances the running ones once per frame,
// ends and removes them, and keeps a size-budgeted cache of loaded scripts,
// the script library and the events' random numbers.
#pragma once

#include "CEventContext.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace qvk {
class CNFileSys;
class CNRandMT;
}  // namespace qvk
class CExScript;
class CScriptRecord;

class CEventManager {
 public:
  static constexpr uint32_t kCheckIntervalMs = 300000;
  static constexpr uint32_t kCacheBudget = 5242880;
  static constexpr const char* kLibraryFolder = "Script\\ExScript";

  // Loads and links the library below the file system's root (names used as
  // they stand without a file system); a library that fails is dropped.
  explicit CEventManager(const qvk::CNFileSys* pFileSys);
  virtual ~CEventManager();
  CEventManager(const CEventManager&) = delete;
  CEventManager& operator=(const CEventManager&) = delete;

  virtual bool CanStartEvent(int32_t /*nStartValue*/, uint32_t, uint32_t, uint32_t, uint32_t) { return true; }
  virtual CEventContext* CreateContext() = 0;
  virtual void Update();

  // Starts the named script for the actor and runs its first slice; the
  // handle, when asked for, is shared with the context.
  bool StartEvent(const char* pszName, int32_t nStartValue, uint64_t qwActor, uint64_t qwSecond, bool bForced,
                  std::shared_ptr<t_EventHandle>* ppHandle);
  // 0 <= result < n for n > 0.
  int32_t Rand(int32_t n);
  CScriptRecord* GetScriptRecord(const char* pszName);

  CExScript* GetLibrary() const { return m_pLibrary.get(); }
  size_t GetContextCount() const { return m_ByActor.size(); }
  CEventContext* FindContext(uint32_t dwId) const;
  size_t GetCachedCount() const { return m_Cache.size(); }

 protected:
  // The context just started; the client stores its start parameters here,
  // before the first slice runs.
  virtual void OnContextStarting(CEventContext* /*pContext*/) {}
  void Evict(uint64_t qwExcess);

 private:
  using ContextList = std::multimap<uint64_t, std::unique_ptr<CEventContext>>;

  std::string FullPath(const char* pszName) const;
  void NextId(CEventContext* pContext);
  void CheckBudget();

  const qvk::CNFileSys* m_pFileSys;
  std::unique_ptr<CExScript> m_pLibrary;
  ContextList m_ByActor;
  std::map<uint32_t, CEventContext*> m_ById;
  uint32_t m_dwLastId = 0;
  std::map<std::string, std::unique_ptr<CScriptRecord>> m_Cache;
  std::list<CScriptRecord*> m_Recent;
  uint32_t m_dwLastCheck;
  std::unique_ptr<qvk::CNRandMT> m_pRand;
};
