/*
 * Holds at most one module: while one is loaded, Load returns it whatever name is passed, until
 * Free releases it and clears the name.
 */
#include "Sys_CNLoadLibrary.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNLoadLibrary::CNLoadLibrary(const char* pszFileName) {
  if (pszFileName) Load(pszFileName);
}

HMODULE CNLoadLibrary::Load(const char* pszFileName) {
  if (m_hModule) return m_hModule;
  NASSERT(pszFileName != 0);
  if (!pszFileName) return nullptr;
  m_hModule = LoadLibraryA(pszFileName);
  if (m_hModule) m_strFileName = pszFileName;
  return m_hModule;
}

void CNLoadLibrary::Free() {
  if (!m_hModule) return;
  FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_strFileName.clear();
}

}  // namespace qvk
