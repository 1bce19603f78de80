// A sprite animation played for its timing and its hit regions only: the
// data-only twin of the drawing sprite animation, with layers that hold
// animation data alone. Characters draw through other objects and keep one
// of these to know which regions their current frame covers.
#pragma once

#include "CSprAnimTime.h"
#include "CSprHitRegionList.h"

#include <d3d9types.h>

#include <cstdint>
#include <vector>

class CAnmdImage;
class CSprAnimData;
class CSprWalkBudget;

class CSprAnimPlayer {
 public:
  CSprAnimPlayer() = default;
  ~CSprAnimPlayer();
  CSprAnimPlayer(const CSprAnimPlayer&) = delete;
  CSprAnimPlayer& operator=(const CSprAnimPlayer&) = delete;

  // The data of layer -1, with a use of its own.
  void SetData(CSprAnimData* pData);
  void SetLayerData(int32_t nIndex, CSprAnimData* pData);
  void ClearLayer(int32_t nIndex);
  // Drops every layer and the times; the flip bits stay.
  void Reset();
  int32_t SetLoop(int32_t nCount) { return m_Time.SetLoop(nCount); }
  void SetTime(int32_t nTime) { m_Time.SetTime(nTime); }
  void ResetTime() { m_Time.ResetTime(); }
  bool Update(int32_t dt) { return m_Time.Update(dt); }
  // 1 ready, 0 loading, -1 failed.
  int CheckLoaded();
  // Fills the list with the regions of the frame at the play time, placed
  // at the position and scaled; kinds outside the mask are left out. A
  // collection that visits more than CSprWalkBudget::kMaxParts parts is
  // refused: the list is left empty (logged once). 0.
  int CollectHits(CSprHitRegionList& list, uint32_t dwMask, float x, float y, float z, float sx, float sy,
                  uint32_t dwFlags);

  const CSprAnimTime& GetTime() const { return m_Time; }
  bool IsReady() const { return m_bReady; }
  // Both clocks of the player set apart.
  void SetTimes(int32_t nLoopTime, int32_t nPlayTime) { m_Time.SetTimes(nLoopTime, nPlayTime); }
  uint32_t m_dwFlip = 0;

 private:
  struct t_Layer {
    bool bActive = false;
    CSprAnimData* pData = nullptr;
  };
  // What one collection carries through the nesting.
  struct t_Collect {
    CSprHitRegionList& list;
    uint32_t dwMask;
    const D3DMATRIX& world;
    CSprWalkBudget& budget;
  };

  static void Hold(CSprAnimData*& pHeld, CSprAnimData* pData);
  // The loaded image of a layer (-1 or an active layer) that has not failed.
  const CAnmdImage* LayerImage(int32_t nLayer) const;
  void CollectAnim(const t_Collect& c, const D3DMATRIX& local, int32_t nLayer, int32_t nAnim,
                   int32_t nTrackId, uint32_t dwFlip, int nDepth);
  void CollectCell(const t_Collect& c, int32_t nLayer, uint32_t nCell, const D3DMATRIX& local,
                   uint32_t dwFlip, int32_t nExcluded, int nDepth);

  t_Layer m_Main;
  std::vector<t_Layer> m_Layers;
  CSprAnimTime m_Time;
  bool m_bReady = false;
  bool m_bFailed = false;
  bool m_bWalkLogged = false;  // a collection refused by its budget was logged
};
