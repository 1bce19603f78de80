/*
 * Measures each frame how far the own actor is from the gate, and pumps, restarts or stops the
 * effects in the gate's holder 0 accordingly. A gate without that holder has nothing to run and
 * gives 0.
 */
#include "CActorAccessorCl_NpcGateAction.h"

#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CNpcGateParamCl.h"
#include "Effect/CEffectHolder.h"

#include <cmath>

namespace {

const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pActorManager == nullptr) return nullptr;
  return pContext->m_pActorManager->GetOwnActor();
}

}  // namespace

int32_t CActorAccessorCl_NpcGateAction::Update(CActorCl* pActor, void*) {
  if (pActor == nullptr) return -1;
  const auto* pGate = CActorExtParamCl::As<CNpcGateParamCl>(pActor->GetExtParam());
  if (pGate == nullptr) return -1;
  CEffectHolder* pHolder = pActor->GetEffectHolder(0);
  if (pHolder == nullptr) return 0;
  const CActorCl* pOwn = OwnActor();
  // The x radius serves in both directions.
  const float r = pActor->GetHitShape().m_fRadiusX;
  // With a radius of 100 the own actor is near up to 900 units away in x and 700 in y. Without an
  // own actor the gate counts as away.
  const bool bNear = pOwn != nullptr && std::fabs(pActor->m_fWorldX - pOwn->m_fWorldX) <= r + 800.0f &&
                     std::fabs(pActor->m_fWorldY - pOwn->m_fWorldY) <= r + 600.0f;
  if (!bNear) {
    pHolder->StopAll();
    return 0;
  }
  pHolder->Pump();
  if (pHolder->IsIdle()) pGate->StartEffect();
  return 0;
}
