/*
 * Gives 0 for an actor whose extra parameters are a disaster object's, -1 for any other or null.
 */
#include "CActorAccessorCl_NpcDisasterObjAction.h"

#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CNpcDisasterObjParamCl.h"

int32_t CActorAccessorCl_NpcDisasterObjAction::Update(CActorCl* pActor, void*) {
  return pActor != nullptr && CActorExtParamCl::As<CNpcDisasterObjParamCl>(pActor->GetExtParam()) != nullptr
             ? 0
             : -1;
}
