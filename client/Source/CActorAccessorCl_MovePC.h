// Movement of every actor but the own one: walks the route mover, turns, picks the walking or standing
// motion, takes the pending path and actions when it arrives.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_MovePC : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
