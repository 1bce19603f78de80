/*
 * Counts a bank's uses down and, at zero, unregisters before deleting.
 */
#include "CImageBankHandle.h"

#include "CImageBankMap.h"

int32_t CImageBankHandle::Release() {
  const int32_t left = --m_nUse;
  if (left == 0) {
    if (m_pOwner) m_pOwner->m_Banks.Remove(this);
    delete this;
  }
  return left;
}
