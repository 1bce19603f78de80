// One floor of the field, the place the own character stands on: its field
// map (shared with the floor manager's cache), its route searchers, its view
// and draw state with the mini map, its markers and the disaster in force.
// Built once from a floor description, updated every frame, destroyed by the
// floor manager.
//
// The floor's battles live in its battle map and advance with its update.
#pragma once

#include "CFieldMapCl.h"
#include "CFloorDrawCtx.h"
#include "CRouteSearchPool.h"
#include "CSoundObjectManager.h"
#include "Battle/CBattleInstanceCl.h"
#include "Effect/CEffectLinkList.h"
#include "t_FloorDesc.h"

#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CActorListCl;
class CFloorManagerCl;

// A mark on the floor's mini map.
struct t_FloorMarker {
  uint64_t qwId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t nShown = 0;  // non-zero: the mini map draws it
  int32_t nFlag2 = 0;  // kept, not used by the floor
};

class CFloorCl {
 public:
  static constexpr uint32_t kArenaBytes = 1u << 20;
  static constexpr int32_t kSearchers = 8;
  static constexpr RECT kRouteRect{-26, -40, 26, 40};
  static constexpr uint32_t kLowTextureMemoryMb = 32;
  static constexpr uint32_t kClearPurgeFrames = 10000;

  explicit CFloorCl(CFloorManagerCl* pOwner);
  ~CFloorCl();
  CFloorCl(const CFloorCl&) = delete;
  CFloorCl& operator=(const CFloorCl&) = delete;

  // Takes the description's words and names, finds the floor's map in the
  // owner's cache or loads and builds a new one, and sets up the route
  // searchers, the draw batch and the mini map. False when the map cannot be
  // loaded or built; the caller destroys the floor.
  bool Build(const t_FloorDesc& desc);
  // Per frame: the tile bank's clock and purge, the actors, the scrolling layers.
  void Update();
  // Undoes a build: the actors leave the list (the actor manager keeps them).
  void Clear();
  // The disaster in force (0: none) and its row of the disaster table; the
  // disaster objects of other disasters leave.
  void SetDisaster(uint32_t dwId);
  // A marker is added only when none of the id exists.
  void AddMarker(int32_t x, int32_t y, uint64_t qwId, int32_t nShown, int32_t nFlag2);
  void ClearMarkers() { m_Markers.clear(); }
  // Frames after which unused tile textures are freed this frame; 0 for none.
  uint32_t GetPurgeFrames() const;

  CFloorManagerCl* m_pOwner;
  qvk::CNFileSys* m_pFileSys = nullptr;
  qvk::CNDxGraphics* m_pGraphics = nullptr;
  qvk::CNSharedFileMap* m_pSharedFileMap = nullptr;
  CImageBankMap* m_pImageBankMap = nullptr;
  uint32_t m_dwFloorId = 0;
  uint32_t m_dwAltMapId2 = 0;
  uint32_t m_dwWord3 = 0;
  uint32_t m_dwWord4 = 0xFFFFFFFF;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwAltMapId1 = 0;
  uint32_t m_dwDisasterId = 0;
  uint32_t m_dwMusicVolume = 100;
  std::u16string m_strName;
  std::string m_strMapData;
  std::string m_strImageInfo;
  std::string m_strImageBank;
  std::string m_strMusic;
  std::string m_strFifth;
  qvk::TNref_ptr<CFieldMapCl> m_FieldMap;  // shared with the map cache
  CRouteSearchPool m_RoutePool;
  // The actors on this floor; made by Build, gone with Clear.
  std::unique_ptr<CActorListCl> m_pActorList;
  bool m_bBuilt = false;
  CFloorDrawCtx m_DrawCtx;
  std::map<uint64_t, t_FloorMarker> m_Markers;
  // The floor's ambient sounds, made when the map is built.
  CSoundObjectManager m_SoundObjects;
  // The disaster's screen effect; once it did not start the floor never tries again.
  CEffectLinkList m_Effects;
  bool m_bDisasterEffectFailed = false;
  // The battles fought on this floor, by battle id.
  BattleMap m_Battles;

 private:
  // Keeps the disaster's effect running while the disaster is in force.
  void KeepDisasterEffect();
};
