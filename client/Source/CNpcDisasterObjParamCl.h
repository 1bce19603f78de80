// A disaster object, removed when the floor's disaster state changes.
#pragma once

#include "CActorExtParamCl.h"

class CNpcDisasterObjParamCl : public CActorExtParamCl {
 public:
  static constexpr uint32_t kKind = KIND_DISASTER;
  explicit CNpcDisasterObjParamCl(CActorCl* pOwner) : CActorExtParamCl(pOwner, kKind) {}

  uint32_t m_dwDisasterWord = 0;
};
