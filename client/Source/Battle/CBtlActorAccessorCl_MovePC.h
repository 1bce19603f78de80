// Slot 2 of every battle actor: its per-frame step.
#pragma once

#include "Battle/CBtlActorAccessorCl.h"

class CBtlActorAccessorCl_MovePC : public CBtlActorAccessorCl {
 public:
  int32_t Update(CBtlActorCl* pActor, uint32_t dwArg) override;
};
