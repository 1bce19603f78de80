// A behaviour plug-in of a battle actor, run by the battle's actor manager in
// its slot: 1 the own actor's input, 2 every actor's step.
#pragma once

#include <cstdint>

class CBtlActorCl;

class CBtlActorAccessorCl {
 public:
  virtual ~CBtlActorAccessorCl() = default;
  virtual int32_t Update(CBtlActorCl* pActor, uint32_t dwArg) = 0;
};
