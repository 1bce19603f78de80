// Animation of an actor, run twice a frame (the argument points to the pass byte, 1 then 0): the fade steps
// on each pass and, on the first, a played-out motion gives way to the idle one.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_Animation : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
