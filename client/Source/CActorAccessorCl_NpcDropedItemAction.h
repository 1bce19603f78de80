// A dropped item's movement slot: once its lifetime has passed it asks the actor list to remove it next
// frame.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_NpcDropedItemAction : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
