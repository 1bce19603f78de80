// The ambient sounds of one floor: built from the numbers of the field map's
// sound layer (id 1100), driven every frame so that only the four nearest
// objects of each sound group within range sound. Sounds play on the game
// sound's effect manager; without it the manager holds nothing.
#pragma once

#include "CSoundObjectBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CFieldMapData;

class CSoundObjectManager {
 public:
  static constexpr int32_t kSoundLayerId = 1100;
  static constexpr size_t kAudiblePerGroup = 4;
  static constexpr uint32_t kFrameMs = 16;

  // The built-in definitions; no objects.
  CSoundObjectManager();
  virtual ~CSoundObjectManager();
  CSoundObjectManager(const CSoundObjectManager&) = delete;
  CSoundObjectManager& operator=(const CSoundObjectManager&) = delete;

  // One object for each cell of the sound layer above 0, at the cell's
  // centre; none without the layer or without the effect manager.
  void Build(const CFieldMapData* pMapData);
  // Once a frame from the floor's update.
  void Update();
  void StopAll();
  void Clear();
  // False without the effect manager or a definition of the id.
  bool CreateObject(int32_t nDefId, float x, float y, float z);

  const std::vector<std::unique_ptr<CSoundObjectBase>>& GetObjects() const { return m_Objects; }
  bool IsActive() const { return m_bActive; }

  float m_fRange = 1000.0f;

 private:
  const CFieldMapData* m_pMapData = nullptr;
  std::map<int32_t, t_SoundObjectDef> m_Defs;
  std::vector<std::unique_ptr<CSoundObjectBase>> m_Objects;
  bool m_bActive = false;
};
