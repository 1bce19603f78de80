// A disaster object's movement slot: it stands still; the floor removes it when its disaster state changes.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_NpcDisasterObjAction : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
