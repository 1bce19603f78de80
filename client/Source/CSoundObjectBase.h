// One ambient sound placed on the field map: where it is, how loud, and the
// timer until its play operation runs next. The manager decides every frame
// whether it is audible; the kinds decide what playing means.
#pragma once

#include <cstdint>

namespace qvk {
class CNSeManager2;
}
class CSoundObjectManager;

// A built-in definition: id, group, type (0 looping, 1 occasional), volume
// on the engine's 0-10 scale, sound effect of table 0.
struct t_SoundObjectDef {
  int32_t nId;
  int32_t nGroup;
  int32_t nType;
  float fVolume;
  int32_t nSoundId;
  int32_t nSpare;
};

class CSoundObjectBase {
 public:
  virtual ~CSoundObjectBase() = default;
  // Copies the definition's words and the position; true.
  virtual bool Init(CSoundObjectManager* pOwner, const t_SoundObjectDef& def, float x, float y, float z);
  virtual bool Play(qvk::CNSeManager2* /*pSe*/) { return true; }
  virtual bool Stop(qvk::CNSeManager2* /*pSe*/) { return true; }

  int32_t m_nDefId = 0;
  int32_t m_nGroup = 0;
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  float m_fZ = 0.0f;
  float m_fVolume = 10.0f;
  int32_t m_nTable = 0;
  int32_t m_nSoundId = -1;
  uint32_t m_dwHandle = 0;  // the playing loop
  uint32_t m_dwTimer = 0;   // ms until the next play operation
  bool m_bAudible = false;
  float m_fDistance = 0.0f;
  CSoundObjectManager* m_pOwner = nullptr;
};
