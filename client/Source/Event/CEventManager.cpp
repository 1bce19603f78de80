/*
 * Starts script events, steps the running ones and bounds the memory that loaded scripts take. A
 * start passes the gate, fetches the script from the cache, makes a context and runs its first
 * slice; later slices come from Update, which removes a context once its own Update returns false.
 * The map by actor owns the contexts while the map by id only points at them, so an id entry has
 * to go before its context. In the same way the cache owns the records and the recency list holds
 * bare pointers.
 */
#include "CEventManager.h"

#include "CExScript.h"
#include "CScriptRecord.h"

#include <Gam_CNFileSys.h>
#include <Sys_ExRandMT.h>
#include <win32.h>

#include <algorithm>

namespace {

constexpr uint32_t kIdTries = 10000;

}  // namespace

CEventManager::CEventManager(const qvk::CNFileSys* pFileSys)
    : m_pFileSys(pFileSys), m_pLibrary(std::make_unique<CExScript>()), m_dwLastCheck(timeGetTime()) {
  CExScript::ErrorList errors;
  // The error list is not passed on. After a failure the library pointer is null, and that null is
  // what later starts hand to Init.
  if (!m_pLibrary->LoadAll(FullPath(kLibraryFolder).c_str(), &errors) || !m_pLibrary->LinkAll(&errors))
    m_pLibrary.reset();
}

CEventManager::~CEventManager() = default;

std::string CEventManager::FullPath(const char* pszName) const {
  return m_pFileSys != nullptr ? m_pFileSys->GetFullPathString(pszName) : std::string(pszName);
}

CEventContext* CEventManager::FindContext(uint32_t dwId) const {
  const auto found = m_ById.find(dwId);
  return found != m_ById.end() ? found->second : nullptr;
}

CScriptRecord* CEventManager::GetScriptRecord(const char* pszName) {
  if (const auto found = m_Cache.find(pszName); found != m_Cache.end()) {
    // Moving a hit to the back keeps the list ordered from least to most recently used, the order
    // in which Evict walks it.
    m_Recent.remove(found->second.get());
    m_Recent.push_back(found->second.get());
    return found->second.get();
  }
  auto pRecord = std::make_unique<CScriptRecord>(pszName, FullPath(pszName));
  // A failed load is not cached, so the next request for the name tries again.
  if (pRecord->GetScript() == nullptr) return nullptr;
  m_Recent.push_back(pRecord.get());
  return (m_Cache[pszName] = std::move(pRecord)).get();
}

void CEventManager::NextId(CEventContext* pContext) {
  for (uint32_t n = 0; n < kIdTries; ++n) {
    // 0 is skipped when the counter wraps: after 0xFFFFFFFF comes 1.
    if (++m_dwLastId == 0) m_dwLastId = 1;
    if (m_ById.count(m_dwLastId) == 0) break;
  }
  pContext->m_dwId = m_dwLastId;
}

bool CEventManager::StartEvent(const char* pszName, int32_t nStartValue, uint64_t qwActor, uint64_t qwSecond,
                               bool bForced, std::shared_ptr<t_EventHandle>* ppHandle) {
  if (ppHandle != nullptr) ppHandle->reset();
  if (pszName == nullptr) return false;
  if (!bForced && !CanStartEvent(nStartValue, static_cast<uint32_t>(qwActor), static_cast<uint32_t>(qwActor >> 32),
                                 static_cast<uint32_t>(qwSecond), static_cast<uint32_t>(qwSecond >> 32)))
    return false;
  CScriptRecord* pRecord = GetScriptRecord(pszName);
  if (pRecord == nullptr) return false;
  std::unique_ptr<CEventContext> pContext(CreateContext());
  if (pContext == nullptr || !pContext->Init(pRecord, nStartValue, m_pLibrary.get(), qwActor, qwSecond))
    return false;
  NextId(pContext.get());
  CEventContext* pStarted = pContext.get();
  // An id still in use after every try is shared; the older context keeps the id entry.
  m_ById.emplace(pStarted->m_dwId, pStarted);
  // Ownership moves to the map before any script code runs; pStarted stays valid because the
  // result of the first slice removes nothing here.
  m_ByActor.emplace(qwActor, std::move(pContext));
  pStarted->OnStart();
  OnContextStarting(pStarted);
  pStarted->Update();
  if (ppHandle != nullptr) {
    pStarted->m_pHandle = std::make_shared<t_EventHandle>(t_EventHandle{t_EventHandle::kRunning, pStarted});
    *ppHandle = pStarted->m_pHandle;
  }
  return true;
}

void CEventManager::Update() {
  for (auto it = m_ByActor.begin(); it != m_ByActor.end();) {
    if (it->second->Update()) {
      ++it;
      continue;
    }
    const auto id = m_ById.find(it->second->m_dwId);
    // The id may belong to an older context that shares it, so the entry goes only if it points at
    // this one.
    if (id != m_ById.end() && id->second == it->second.get()) m_ById.erase(id);
    it = m_ByActor.erase(it);
  }
  CheckBudget();
}

void CEventManager::CheckBudget() {
  const uint32_t dwNow = timeGetTime();
  // The unsigned difference stays right when the millisecond clock wraps.
  if (dwNow - m_dwLastCheck <= kCheckIntervalMs) return;
  m_dwLastCheck = dwNow;
  uint64_t qwTotal = 0;
  for (const auto& entry : m_Cache) qwTotal += entry.second->GetSize();
  if (qwTotal > kCacheBudget) Evict(qwTotal - kCacheBudget);
}

void CEventManager::Evict(uint64_t qwExcess) {
  uint64_t qwFreed = 0;
  for (auto it = m_Recent.begin(); it != m_Recent.end() && qwFreed <= qwExcess;) {
    CScriptRecord* pRecord = *it;
    // A record in use keeps its place and is passed over, so the cache can stay above its budget.
    if (pRecord->m_dwUseCount != 0) {
      ++it;
      continue;
    }
    qwFreed += pRecord->GetSize();
    // The list entry goes first, since erasing from the cache destroys the record it points to.
    it = m_Recent.erase(it);
    m_Cache.erase(pRecord->GetName());
  }
}

int32_t CEventManager::Rand(int32_t n) {
  if (m_pRand == nullptr) m_pRand = std::make_unique<qvk::CNRandMT>(timeGetTime());
  const uint64_t x = m_pRand->GetU31();
  // Scales the 31-bit number down to the range: for n = 6, x = 2^30 gives 3 and the largest x
  // gives 5. The 64-bit product cannot overflow.
  return static_cast<int32_t>(static_cast<int64_t>(x) * n / (int64_t{1} << 31));
}
