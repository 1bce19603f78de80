#include "ItemWindowOwners.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"

#include <cstring>

bool ForwardToItemWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t*, size_t) {
  if (pManager == nullptr || std::strcmp(pszOwner, "CGWUIManager::UpdateOwnCharaWindows 70") != 0) return false;
  const CGameContextCl* pContext = GetGameContext();
  const CActorCl* pOwn = pContext != nullptr && pContext->m_pActorManager != nullptr
                             ? pContext->m_pActorManager->GetOwnActor()
                             : nullptr;
  pManager->UpdateOwnCharaWindows(pOwn, CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney);
  return true;
}
