/*
 * Steps the battle actor once per update; a null actor is skipped.
 */
#include "Battle/CBtlActorAccessorCl_MovePC.h"

#include "Battle/CBtlActorCl.h"

int32_t CBtlActorAccessorCl_MovePC::Update(CBtlActorCl* pActor, uint32_t /*dwArg*/) {
  if (pActor != nullptr) pActor->Step();
  return 0;
}
