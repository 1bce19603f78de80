// A gate NPC's movement slot; -1 for an actor that is not a gate. The gate's effect, which this slot keeps
// running near the own actor, waits for the effect system.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_NpcGateAction : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
