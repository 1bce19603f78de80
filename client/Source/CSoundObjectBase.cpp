/*
 * Fills in the fields that both kinds of ambient sound share; their own Init methods call it first
 * and then add sound number and timer.
 */
#include "CSoundObjectBase.h"

bool CSoundObjectBase::Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y, float z) {
  m_nDefId = def.nId;
  m_nGroup = def.nGroup;
  m_fVolume = def.fVolume;
  m_fX = x;
  m_fY = y;
  m_fZ = z;
  m_pOwner = pOwner;
  return true;
}
