/*
 * Puts a sound slot back to free and drops its load handle, without releasing its sound buffer.
 */
#include "Dx8_CNSeInfo2.h"

namespace qvk {

void CNSeInfo2::Reset() {
  m_dwHandle = 0;
  m_dwTable = 0xFFFFFFFF;
  m_nIndex = -1;
  m_dwAge = 0;
  m_dwState = NSE_STATE_FREE;
  m_nBuffer = -1;
  m_vPos = CNVec3(0, 0, 0);
  m_lAttenuation = -10000;
  m_fVolume = 0.0f;
  m_bStopping = false;
  ReleaseFileHandle(m_LoadHandle);
}

}  // namespace qvk
