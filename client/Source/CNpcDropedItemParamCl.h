// An item lying on the field, which removes itself once its lifetime ends.
#pragma once

#include "CActorExtParamCl.h"

class CNpcDropedItemParamCl : public CActorExtParamCl {
 public:
  static constexpr uint32_t kKind = KIND_DROPPED_ITEM;
  explicit CNpcDropedItemParamCl(CActorCl* pOwner) : CActorExtParamCl(pOwner, kKind) {}

  uint32_t m_dwCreated = 0;
  uint32_t m_dwLifetime = 0;
};
