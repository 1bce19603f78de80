/*
 * Plays a sound once each time its interval ends, with the interval chosen by definition id.
 */
#include "CSoundObjectSometimeSe.h"

#include <Dx8_CNSeManager2.h>

bool CSoundObjectSometimeSe::Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y,
                                  float z) {
  CSoundObjectBase::Init(pOwner, def, x, y, z);
  m_nSoundId = def.nSoundId;
  m_dwTimer = 2000;
  // Ids outside these ranges keep the default interval of 5000 ms.
  const int32_t id = def.nId;
  if ((id >= 109 && id <= 111) || (id >= 142 && id <= 144)) {
    m_dwInterval = 30000;
  } else if (id >= 133 && id <= 135) {
    m_dwInterval = 120000;
    m_dwTimer = 5000;
  } else if (id >= 136 && id <= 141) {
    m_dwInterval = 20000;
  }
  return true;
}

bool CSoundObjectSometimeSe::Play(qvk::CNSeManager2* pSe) {
  if (m_bAudible) {
    const qvk::CNVec3 pos(m_fX, m_fY, m_fZ);
    pSe->Play(static_cast<uint32_t>(m_nTable), m_nSoundId, &pos, m_fVolume, 0);
  }
  // The interval restarts even when nothing was played, so an object that has just come into
  // hearing may stay silent for nearly a whole interval.
  m_dwTimer = m_dwInterval;
  return true;
}
