// A looping ambient sound: runs while audible, kept at its volume every
// frame; once out of hearing it is stopped and looked at again a second later.
#pragma once

#include "CSoundObjectBase.h"

class CSoundObjectLoopSe : public CSoundObjectBase {
 public:
  static constexpr uint32_t kRetryMs = 1000;

  bool Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y, float z) override;
  bool Play(qvk::CNSeManager2* pSe) override;
  // Stops a playing loop at once.
  bool Stop(qvk::CNSeManager2* pSe) override;
};
