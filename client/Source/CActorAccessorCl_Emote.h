// An emote of an actor standing still: the argument is {32-bit emote index, 16-bit motion argument}.
#pragma once

#include "CActorAccessorCl.h"

class CActorAccessorCl_Emote : public CActorAccessorCl {
 public:
  int32_t Update(CActorCl* pActor, void* pArg) override;
};
