/*
 * Brings an actor's look, fade and animation forward by one pass, and on the second pass gives a
 * carried actor the fade of its carrier.
 */
#include "CActorAccessorCl_Animation.h"

#include "CActorCl.h"
#include "CActorListCl.h"

int32_t CActorAccessorCl_Animation::Update(CActorCl* pActor, void* pArg) {
  if (pActor == nullptr) return 0;
  pActor->LoadLookIfWanted();
  pActor->StepFade();
  // A null argument counts as the second pass.
  const bool bFirstPass = pArg != nullptr && *static_cast<const uint8_t*>(pArg) != 0;
  pActor->AnimateLook(bFirstPass);
  if (bFirstPass) pActor->UpdateAmbientEffect();
  if (!bFirstPass && pActor->GetCarryRole() == 2 && pActor->GetList() != nullptr) {
    if (const CActorCl* pCarrier = pActor->GetList()->Find(pActor->m_qwCarrier))
      pActor->SetFade(pCarrier->m_fFade, pCarrier->m_fFadeTarget, pCarrier->m_fFadeStep);
  }
  return 0;
}
