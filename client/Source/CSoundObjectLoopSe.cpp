/*
 * Starts and stops one loop as it comes into and out of hearing, with a handle other than 0
 * meaning that it runs.
 */
#include "CSoundObjectLoopSe.h"

#include <Dx8_CNSeManager2.h>

bool CSoundObjectLoopSe::Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y,
                              float z) {
  CSoundObjectBase::Init(pOwner, def, x, y, z);
  m_nSoundId = def.nSoundId;
  m_dwTimer = kRetryMs;
  return true;
}

bool CSoundObjectLoopSe::Play(qvk::CNSeManager2* pSe) {
  if (m_dwHandle != 0) {
    if (m_bAudible) {
      // The timer stays at 0 here, so the manager calls again next frame.
      pSe->SetVolume(m_dwHandle, m_fVolume);
    } else {
      Stop(pSe);
      m_dwTimer = kRetryMs;
    }
  } else if (m_bAudible) {
    const qvk::CNVec3 pos(m_fX, m_fY, m_fZ);
    // If no handle comes back, handle and timer both stay 0 and the start is tried again next
    // frame.
    m_dwHandle = pSe->Play(static_cast<uint32_t>(m_nTable), m_nSoundId, &pos, m_fVolume, 0);
  } else {
    m_dwTimer = kRetryMs;
  }
  return true;
}

bool CSoundObjectLoopSe::Stop(qvk::CNSeManager2* pSe) {
  if (m_dwHandle == 0) return true;
  pSe->Stop(m_dwHandle);
  m_dwHandle = 0;
  return true;
}
