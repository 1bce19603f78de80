#include "CBtlBgObj_NormalBG.h"

bool CBtlBgObj_NormalBG::Load() {
  m_bLoaded = IsBankReady();
  return m_bLoaded;
}
