/*
 * Runs the timed value down before the stance is chosen, then walks the actor along its route or,
 * when it stands, settles its motion and continues the route search.
 */
#include "CActorAccessorCl_MovePC.h"

#include "ActorWalk.h"
#include "CActorCl.h"

namespace {

constexpr uint32_t kStatusHidden = 0x400;
constexpr uint32_t kHiddenEffect = 1501700;

}  // namespace

int32_t CActorAccessorCl_MovePC::Update(CActorCl* pActor, void*) {
  if (pActor == nullptr || pActor->GetMover() == nullptr) return 0;
  CActorCl& actor = *pActor;
  actor.StepTimedValue(1.0f);
  // A down actor's effect is finished only outside battle and without status bit 0x400.
  if (!actor.IsDownOrSpent())
    TakeStanceOrStandUp(actor);
  else if (!actor.IsInBattle() && (actor.GetStatusFlags() & kStatusHidden) == 0)
    actor.FinishEffect(0, kHiddenEffect);
  actor.UpdateStatusEffects();
  if (actor.IsMoving()) {
    StepActorAlongRoute(actor, false);
  } else {
    const int32_t m = actor.m_nMotion;
    if (m == 2 || m == 3 || m == 38 || (m == 22 && !actor.IsInBattle())) ChooseWalkMotion(actor, true);
    actor.ContinueMoveSearch();
  }
  actor.StepShownGauges();
  return 0;
}
