// A bank NPC.
#pragma once

#include "CActorExtParamCl.h"

// Gives its actor KIND_BANK, the kind that As compares before casting.
class CActorExtParamCl_Bank : public CActorExtParamCl {
 public:
  static constexpr uint32_t kKind = KIND_BANK;
  explicit CActorExtParamCl_Bank(CActorCl* pOwner) : CActorExtParamCl(pOwner, kKind) {}
};
