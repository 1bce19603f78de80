// The virtual-process system: registers processes under unique names and IDs,
// keeps one in the foreground and runs them all, in creation order, each step.
#pragma once

#include "Gam_CNVrpProcess.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvk {

class CNVrpSys {
 public:
  CNVrpSys() = default;
  CNVrpSys(const CNVrpSys&) = delete;
  CNVrpSys& operator=(const CNVrpSys&) = delete;

  // Destroys every process.
  virtual ~CNVrpSys();
  // Runs every process once; every interval-th one yields the time slice.
  virtual void Exec(const t_NFrameInfo& info, uint32_t sleepInterval);

  // Starts the numbering at 1; needed before the first CreateProcess.
  bool ResetProcessId();
  // Registers and takes ownership of the process; its ID, or 0 when refused
  // (no process, no name, name in use, numbering exhausted).
  uint32_t CreateProcess(const char* pszName, CNVrpProcess* pProcess);
  CNVrpProcess* FindProcessByName(const char* pszName) const;
  // Destroys the background processes, then the foreground one.
  void DestroyAllProcesses();

  // The process whose Exec runs now; otherwise the foreground process.
  CNVrpProcess* GetCurrentProcess() const { return m_pCurProcess; }
  CNVrpProcess* GetFgProcess() const { return m_pFgProcess; }
  size_t GetProcessCount() const { return m_ProcessList.size(); }

 private:
  void DestroyProcess(CNVrpProcess* p);

  std::vector<CNVrpProcess*> m_ProcessList;
  std::map<uint32_t, CNVrpProcess*> m_IdMap;
  std::map<std::string, CNVrpProcess*> m_NameMap;
  CNVrpProcess* m_pCurProcess = nullptr;
  CNVrpProcess* m_pFgProcess = nullptr;
  uint32_t m_uNextProcessId = 0;
  bool m_bProcessLoop = false;
};

}  // namespace qvk
