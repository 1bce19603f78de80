#include "CActorAccessorCl_NpcGateAction.h"

#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CNpcGateParamCl.h"

int32_t CActorAccessorCl_NpcGateAction::Update(CActorCl* pActor, void*) {
  return pActor != nullptr && CActorExtParamCl::As<CNpcGateParamCl>(pActor->GetExtParam()) != nullptr ? 0
                                                                                                      : -1;
}
