// Movement of the own actor: its stance and the motions of being down or
// carried, its walk along the route mover, stopped short of a gate in the
// way, and its walking and standing motions. -1 for any other actor.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_MoveOwnPC : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
