// The client's event manager: events started by the game server (message
// 207) with five parameters that the end report echoes.
#pragma once

#include "CEventManager.h"

#include <array>
#include <cstdint>

class CEventContextCl;

class CEventManagerCl : public CEventManager {
 public:
  using Params = std::array<uint32_t, 5>;

  // The library below the client's file system.
  CEventManagerCl();
  explicit CEventManagerCl(const qvk::CNFileSys* pFileSys) : CEventManager(pFileSys) {}

  CEventContext* CreateContext() override;
  // The started event, its parameters in place before its first slice; none
  // when it did not start.
  CEventContextCl* StartEventFromServer(const char* pszName, const Params& params, int32_t nStartValue,
                                        uint64_t qwActor);

 protected:
  void OnContextStarting(CEventContext* pContext) override;

 private:
  const Params* m_pStarting = nullptr;
};
