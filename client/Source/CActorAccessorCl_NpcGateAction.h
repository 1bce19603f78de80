// A gate NPC's movement slot; -1 for an actor that is not a gate. It keeps
// the gate's effect running while the own actor is near and stops it when
// the own actor is away.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_NpcGateAction : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
