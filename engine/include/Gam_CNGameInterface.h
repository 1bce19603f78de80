// The service locator of the whole run: one object that holds a pointer to
// each engine service. A null member means the service does not exist (yet
// or any more). The program's class creates and releases the services; the
// engine's destructors only check that all of them were released.
#pragma once

namespace qvk {

class CNBaseAppWnd;
class CNBaseGame;
class CNFileSys;
class CNTaskSys;
class CNWindowsIME;
class CNWinMsgRouter;
class CNAllPurposeDataMap;
class CNPkdFileMap;
class CNSharedFileMap;
class CNVrpSys;

class CNGameInterface {
 public:
  CNGameInterface() = default;
  CNGameInterface(const CNGameInterface&) = delete;
  CNGameInterface& operator=(const CNGameInterface&) = delete;

  // Reports every service still set; frees none of them.
  virtual ~CNGameInterface();
  // Stores the main window and creates the services.
  virtual bool Create(CNBaseAppWnd* pMainWnd) = 0;
  // Destroys every service created and clears its member.
  virtual void Release() = 0;

  CNBaseAppWnd* m_pMainWnd = nullptr;
  CNBaseGame* m_pBaseGame = nullptr;
  CNFileSys* m_pFileSys = nullptr;
  CNTaskSys* m_pTaskSys = nullptr;  // each virtual process owns its own
  CNWindowsIME* m_pWindowsIME = nullptr;
  CNWinMsgRouter* m_pWinMsgRouter = nullptr;
  CNAllPurposeDataMap* m_pDataMap = nullptr;
  CNPkdFileMap* m_pPkdFileMap = nullptr;
  CNSharedFileMap* m_pSharedFileMap = nullptr;
  CNVrpSys* m_pVrpSys = nullptr;
};

}  // namespace qvk
