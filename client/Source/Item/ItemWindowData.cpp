/*
 * Reaches the own actor by way of the game context, giving null as soon as one link of the chain
 * is absent.
 */
#include "ItemWindowData.h"

#include "CActorManagerCl.h"
#include "CGameContextCl.h"

const CActorCl* GetOwnItemActor() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pActorManager != nullptr ? context->m_pActorManager->GetOwnActor()
                                                                   : nullptr;
}
