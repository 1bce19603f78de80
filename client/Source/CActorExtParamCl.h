// What makes an NPC more than a walking figure (a gate, shop, bank, dropped
// item or disaster object); owned by its actor. Readers check the kind and
// then the class (As).
#pragma once

#include <cstdint>

class CActorCl;

class CActorExtParamCl {
 public:
  enum : uint32_t { KIND_GATE = 1, KIND_SHOP = 2, KIND_BANK = 3, KIND_DROPPED_ITEM = 4, KIND_DISASTER = 7 };

  CActorExtParamCl(CActorCl* pOwner, uint32_t dwKind) : m_pOwner(pOwner), m_dwKind(dwKind) {}
  virtual ~CActorExtParamCl() = default;

  // The extension as its class when it is of the class's kind; else null.
  template <class T>
  static T* As(CActorExtParamCl* pExt) {
    if (pExt == nullptr || pExt->m_dwKind != T::kKind) return nullptr;
    return dynamic_cast<T*>(pExt);
  }

  CActorCl* m_pOwner;
  uint32_t m_dwKind;
};
