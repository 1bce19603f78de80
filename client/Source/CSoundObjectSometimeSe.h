// An occasional ambient sound (seagulls, chimes, wind, a whistle): played
// once whenever its interval runs out while it is audible.
#pragma once

#include "CSoundObjectBase.h"

class CSoundObjectSometimeSe : public CSoundObjectBase {
 public:
  // The first timer and the repeat interval by definition id.
  bool Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y, float z) override;
  bool Play(qvk::CNSeManager2* pSe) override;

  uint32_t m_dwInterval = 5000;  // ms
};
