// The client's battle action: the effects of effect parts start between
// battle actors, handed-over effects go to the owner's started effects, and
// sound parts play at the action's position.
#pragma once

#include "Battle/CBattleAction.h"

class CBtlActorCl;

class CBattleActionCl : public CBattleAction {
 public:
  CBattleActionCl(const CBtlActDataTable* pTable, CBtlActorCl* pOwner, bool bOwn)
      : CBattleAction(pTable), m_pOwner(pOwner), m_bOwn(bOwn) {}
  ~CBattleActionCl() override;

 protected:
  bool OnEffectPart(CBtlActPartEffect& part, uint32_t dwEffectId) override;
  void KeepEffect(const CEffectObjRef& ref, bool bEndOnHit, uint32_t dwHitMode, uint64_t qwTarget) override;
  uint32_t PlaySound(uint32_t dwFlags, uint32_t dwSoundId) override;
  void StopSound(uint32_t dwHandle) override;

 private:
  // One effect from the owner to the target, recorded in the part.
  void StartBetween(CBtlActPartEffect& part, uint32_t dwEffectId, const CBtlActorCl& target);

  CBtlActorCl* m_pOwner;
  bool m_bOwn;
};

// The words a started-effect list keeps for a battle effect: hit mode, 0,
// target uid (low, high).
void BtlEffectWords(uint32_t (&adw)[4], uint32_t dwHitMode, uint64_t qwTarget);
