// A behaviour plug-in of an actor, run by the floor's actor list in its
// slot: input, movement, gate hits, emotes and animation.
#pragma once

#include <cstdint>

class CActorCl;

class CActorAccessorCl {
 public:
  virtual ~CActorAccessorCl() = default;
  virtual int32_t Update(CActorCl* pActor, void* pArg) = 0;
};
