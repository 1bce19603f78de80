// The native-function object of one event: knows the context it serves.
#pragma once

#include "CExFunc.h"

#include <cstdint>

class CEventContext;

class CEventExFunc : public CExFunc {
 public:
  void SetContext(CEventContext* pContext) { m_pContext = pContext; }
  virtual uint64_t GetActorId() const;
  virtual uint64_t GetSecondId() const;

 protected:
  CEventContext* m_pContext = nullptr;
};
