#include "CActorAccessorCl_NpcDropedItemAction.h"

#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CNpcDropedItemParamCl.h"

#include <win32.h>

int32_t CActorAccessorCl_NpcDropedItemAction::Update(CActorCl* pActor, void*) {
  const auto* pItem =
      pActor != nullptr ? CActorExtParamCl::As<CNpcDropedItemParamCl>(pActor->GetExtParam()) : nullptr;
  if (pItem == nullptr) return -1;
  // The end time wraps with the millisecond counter; the difference tells past from future.
  const uint32_t dwEnd = pItem->m_dwCreated + pItem->m_dwLifetime;
  if (static_cast<int32_t>(timeGetTime() - dwEnd) > 0) pActor->StartRemoval(1, false);
  return 0;
}
