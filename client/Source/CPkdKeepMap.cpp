/*
 * Holds one reference per distinct archive until the destructor releases them; a repeated Keep
 * leaves the first values.
 */
#include "CPkdKeepMap.h"

#include <Gam_CNPkdFileHandle.h>

CPkdKeepMap::~CPkdKeepMap() {
  for (auto& [key, kept] : m_Kept) kept.pArchive->Release();
}

bool CPkdKeepMap::Keep(qvk::CNPkdFileHandle* pArchive, uint32_t dwValue0, uint32_t dwValue1) {
  if (!pArchive) return false;
  if (m_Kept.count(pArchive)) return true;
  pArchive->AddRef();
  m_Kept.emplace(pArchive, t_Kept{pArchive, dwValue0, dwValue1});
  return true;
}
