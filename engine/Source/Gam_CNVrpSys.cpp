/*
 * Owns named processes and runs them in the order of their creation, telling each whether it is in
 * the foreground. The first one created takes the foreground, and m_pCurProcess follows the one
 * being run or destroyed. CreateProcess enters a process in the list, the ID map and the name map,
 * and DestroyProcess takes it out of all three before deleting it.
 */
#include "Gam_CNVrpSys.h"

#include "Sys_CustomAssert.h"

#include <win32.h>

#include <algorithm>

// Assertion texts are code page 932.
#define NVRP_NO_NAME \
  "\x96\xbc\x91\x4f\x82\xaa\x90\xdd\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2"
#define NVRP_NAME_USED \
  "\x96\xbc\x91\x4f\x82\xaa\x82\xb7\x82\xc5\x82\xc9\x8e\x67\x82\xed\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
#define NVRP_NO_MORE "\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x91\x9d\x82\xe2\x82\xb9\x82\xc8\x82\xa2"
#define NVRP_NO_ID "\x82\x68\x82\x63\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xc8\x82\xa9\x82\xc1\x82\xbd"

namespace qvk {

namespace {
constexpr uint32_t kLastProcessId = 0x0FFFFFFF;
}

CNVrpSys::~CNVrpSys() {
  DestroyAllProcesses();
}

bool CNVrpSys::ResetProcessId() {
  m_uNextProcessId = 1;
  return true;
}

uint32_t CNVrpSys::CreateProcess(const char* pszName, CNVrpProcess* pProcess) {
  if (pProcess == nullptr) {
    NASSERT(pProcess != 0);
    return 0;
  }
  if (pszName == nullptr || *pszName == '\0') {
    NASSERT_FAIL(NVRP_NO_NAME);
    return 0;
  }
  if (m_NameMap.contains(pszName)) {
    NASSERT_FAIL(NVRP_NAME_USED);
    return 0;
  }
  const uint32_t id = m_uNextProcessId;
  // The last ID is still handed out, but the counter then goes to 0. Later calls get id 0 and fail
  // until ResetProcessId sets it back to 1.
  if (m_uNextProcessId == kLastProcessId) {
    NASSERT_FAIL(NVRP_NO_MORE);
    m_uNextProcessId = 0;
  } else {
    ++m_uNextProcessId;
  }
  if (id == 0) {
    NASSERT_FAIL(NVRP_NO_ID);
    return 0;
  }
  pProcess->m_pOwner = this;
  pProcess->m_uProcessId = id;
  pProcess->m_Name = pszName;
  m_ProcessList.push_back(pProcess);
  m_IdMap.emplace(id, pProcess);
  m_NameMap.emplace(pProcess->m_Name, pProcess);
  if (m_pFgProcess == nullptr) {
    m_pFgProcess = pProcess;
    m_pCurProcess = pProcess;
  }
  return id;
}

CNVrpProcess* CNVrpSys::FindProcessByName(const char* pszName) const {
  if (pszName == nullptr) return nullptr;
  auto it = m_NameMap.find(pszName);
  return it == m_NameMap.end() ? nullptr : it->second;
}

void CNVrpSys::Exec(const t_NFrameInfo& info, uint32_t sleepInterval) {
  if (!m_ProcessList.empty()) NASSERT(m_pFgProcess != 0);
  m_bProcessLoop = true;
  uint32_t count = 0;
  // By index: a process may create another while it runs.
  for (size_t i = 0; i < m_ProcessList.size(); ++i) {
    CNVrpProcess* p = m_ProcessList[i];
    m_pCurProcess = p;
    p->Exec(info, p == m_pFgProcess);
    // With a sleepInterval of 3 the thread yields after the third, sixth and ninth process. An
    // interval of 0 gives no yield, as count is already 1 at the first test.
    if (++count == sleepInterval) {
      Sleep(0);
      count = 0;
    }
  }
  m_bProcessLoop = false;
  m_pCurProcess = m_pFgProcess;
}

void CNVrpSys::DestroyProcess(CNVrpProcess* p) {
  // The foreground process must not come here while m_pFgProcess points to it: m_pCurProcess is
  // set back to that pointer below and would refer to a deleted object.
  NASSERT(p != m_pFgProcess);
  m_pCurProcess = p;
  // OnKill runs while the process is still current and can be found by name and ID.
  p->OnKill();
  m_NameMap.erase(p->m_Name);
  m_IdMap.erase(p->m_uProcessId);
  m_ProcessList.erase(std::find(m_ProcessList.begin(), m_ProcessList.end(), p));
  m_pCurProcess = m_pFgProcess;
  delete p;
}

void CNVrpSys::DestroyAllProcesses() {
  // Destroying processes while they run would pull them from under the walk.
  if (m_bProcessLoop) {
    NASSERT(!m_bProcessLoop);
    return;
  }
  // The pointers are copied because DestroyProcess erases from m_ProcessList, which would upset a
  // walk over it.
  std::vector<CNVrpProcess*> background;
  std::copy_if(m_ProcessList.begin(), m_ProcessList.end(), std::back_inserter(background),
               [this](CNVrpProcess* p) { return p != m_pFgProcess; });
  for (CNVrpProcess* p : background) DestroyProcess(p);
  // The foreground process goes last. Its pointer is cleared first, as DestroyProcess requires.
  m_pFgProcess = nullptr;
  while (!m_ProcessList.empty()) DestroyProcess(m_ProcessList.front());
}

}  // namespace qvk
