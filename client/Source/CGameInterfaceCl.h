// The client's service locator for the whole run: creates, owns and finally
// deletes the game object and every service. Code reaches a service as a
// member; a null member means the service does not exist (yet or any more).
#pragma once

#include "CGameInterfaceCommonCl.h"

namespace qvk {
class CNGameProperty;
}
class CStaticGameDataCl;

class CGameInterfaceCl : public CGameInterfaceCommonCl {
 public:
  // Releases every service.
  ~CGameInterfaceCl() override;
  // Stores the window and creates the services; on an exception everything
  // made so far is released and the result is false.
  bool Create(qvk::CNBaseAppWnd* pMainWnd) override;
  // Forgets the window first, then deletes every service in reverse order of
  // dependence. Null members are skipped, so it may run more than once.
  void Release() override;

  qvk::CNGameProperty* m_pGameOption = nullptr;
  CStaticGameDataCl* m_pStaticData = nullptr;

 private:
  void CreateServices();
  // The archive map (with the archive key setting) and the static data.
  void CreateDataServices();
};

// The one interface of the run; null before the start-up creates it and after
// the clean-up deletes it. Set it only through SetGameInterface.
extern CGameInterfaceCl* g_pGameInterface;

// Sets the interface for the client and the engine alike.
void SetGameInterface(CGameInterfaceCl* pInterface);
