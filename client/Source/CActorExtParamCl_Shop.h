// A shop NPC.
#pragma once

#include "CActorExtParamCl.h"

// Gives its actor KIND_SHOP, the kind that As compares before casting.
class CActorExtParamCl_Shop : public CActorExtParamCl {
 public:
  static constexpr uint32_t kKind = KIND_SHOP;
  explicit CActorExtParamCl_Shop(CActorCl* pOwner) : CActorExtParamCl(pOwner, kKind) {}
};
