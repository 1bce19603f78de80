// The actors on one floor, by uid, without owning them (the actor manager
// does), with the floor's actor quad tree and the per-frame update: the own
// actor's input, removal countdowns, the fade of far or silent actors,
// movement, footprints and animation. Main thread only.
#pragma once

#include "CActorQuadTree.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CActorCl;
class CActorManagerCl;
class CFieldMapData;
struct t_ActorCreateInfo;
struct t_FieldView;

class CActorListCl {
 public:
  static constexpr float kQuadMargin = 300.0f;

  CActorListCl() = default;
  ~CActorListCl();
  CActorListCl(const CActorListCl&) = delete;
  CActorListCl& operator=(const CActorListCl&) = delete;

  // The floor's id and map data, and the manager that owns the actors.
  bool Init(uint32_t dwFloorId, CFieldMapData* pMap, CActorManagerCl* pManager);
  // Over the map's world extent with a 300-unit margin.
  bool BuildQuadTree();
  // A new actor made from the record, in the manager and this list; null
  // when it cannot be made or its uid is taken.
  CActorCl* Create(const t_ActorCreateInfo& info);
  bool Add(CActorCl* pActor);
  // The actor leaves the list and the quad tree; it keeps no list.
  void Remove(CActorCl* pActor);
  // Every actor leaves as by Remove.
  void UnlinkAll();
  void Clear();

  // The own actor's input runs first unless bOwnInput is false (the battle
  // scene takes the input while the field goes on under it).
  void Update(bool bOwnInput = true);
  void RestartFadeIn();
  // Every actor stops the effects of both holders and clears them.
  void StopAllEffects(bool bFinish);
  void RemoveDisasterObjectsExcept(uint32_t dwWord);
  CActorCl* GetOwnActor() const;
  CActorCl* Find(uint64_t qwUid) const;
  CActorCl* FindByName(const std::u16string& name, bool bRestricted) const;
  // The name shown for an actor without one: always empty.
  static std::u16string GetEmptyName(const CActorCl* pActor);

  // The actors to draw in the rectangle, own actor and its target last,
  // sorted by depth (DrawsBefore), gates first.
  void CollectDrawList(std::vector<CActorCl*>& out, const qvk::CNVec2& point, const qvk::CNVec2& rcMin,
                       const qvk::CNVec2& rcMax);
  // The actors under the world point, nearest first, the own actor's target
  // in front; false when none. Actors with a hit test of their own (server
  // flags bit 1) are hit by their hit shape, the others by their 2D sprite
  // at their screen position in the view.
  bool PickAt(std::vector<CActorCl*>& out, const qvk::CNVec2& point, const t_FieldView& view, bool bNoTargetCheck,
              bool bExcludeOwn, bool bPlayersOnly);
  // The next (or previous) targetable actor other than the own one in the
  // view around the own actor, nearest first; the current uid when nobody
  // else is in view, 0 when none can be targeted.
  uint64_t NextTargetInView(uint64_t qwCurrent, bool bBackwards, float fViewWidth, float fViewHeight);
  static bool DrawsBefore(const CActorCl* a, const CActorCl* b);

  uint32_t GetFloorId() const { return m_dwFloorId; }
  CFieldMapData* GetFieldMap() const { return m_pMap; }
  CActorQuadTree* GetQuadTree() const { return m_pQuadTree.get(); }
  CActorManagerCl* GetManager() const { return m_pManager; }
  const std::map<uint64_t, CActorCl*>& GetActors() const { return m_Actors; }

 private:
  void UpdateDistanceFade(CActorCl& actor, const CActorCl& own, uint32_t dwNow);

  std::map<uint64_t, CActorCl*> m_Actors;
  std::unique_ptr<CActorQuadTree> m_pQuadTree;
  CActorManagerCl* m_pManager = nullptr;
  CFieldMapData* m_pMap = nullptr;
  uint32_t m_dwFloorId = 0;
  CActorQuadTree::Ranked m_WorkRanked;
};
