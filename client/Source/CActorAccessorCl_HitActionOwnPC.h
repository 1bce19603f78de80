// Whether the own actor stands inside a gate's area (the argument is the gate actor): 1 inside, 0 not, -1 for
// the wrong actors.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_HitActionOwnPC : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
