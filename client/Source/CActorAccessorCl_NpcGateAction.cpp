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
  return pContext != nullptr && pContext->m_pActorManager != nullptr ? pContext->m_pActorManager->GetOwnActor()
                                                                     : nullptr;
}

}  // namespace

int32_t CActorAccessorCl_NpcGateAction::Update(CActorCl* pActor, void*) {
  const auto* pGate = pActor != nullptr ? CActorExtParamCl::As<CNpcGateParamCl>(pActor->GetExtParam()) : nullptr;
  if (pGate == nullptr) return -1;
  CEffectHolder* pHolder = pActor->GetEffectHolder(0);
  if (pHolder == nullptr) return 0;
  const CActorCl* pOwn = OwnActor();
  // The x radius serves in both directions.
  const float r = pActor->GetHitShape().m_fRadiusX;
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
