// The battle-status panels the UI manager keeps during a battle, in slot
// order along the top edge: the own character's first, then the other
// party members in the party's order.
#pragma once

#include <cstdint>
#include <list>

class CGWBattleStatus;
class CGWUISystem;
struct CPartyMemberCl;

class CGWBattleStatusList {
 public:
  static constexpr int kFirstX = 42;

  CGWBattleStatusList() = default;
  ~CGWBattleStatusList() { DestroyAll(); }
  CGWBattleStatusList(const CGWBattleStatusList&) = delete;
  CGWBattleStatusList& operator=(const CGWBattleStatusList&) = delete;

  // Forgets the panels without touching their windows.
  void Reset();
  // The own panel, then one per other member of the own party; nothing
  // without an own actor.
  void Rebuild(CGWUISystem* pUI);
  // A panel in the next slot, named by the member record or else the actor;
  // false (nothing added) when its window cannot be made.
  bool Add(CGWUISystem* pUI, uint64_t qwActorId, const CPartyMemberCl* pMember);
  // The panel's window goes at the UI system's next pass; the panels after
  // it move up a slot.
  void Remove(CGWBattleStatus* pPanel);
  void DestroyAll();
  void UpdatePositions();

  uint32_t Count() const { return m_nCount; }
  const std::list<CGWBattleStatus*>& Panels() const { return m_Panels; }
  static int SlotX(uint32_t nSlot) { return kFirstX + 120 * static_cast<int>(nSlot); }

 private:
  uint32_t m_nCount = 0;
  std::list<CGWBattleStatus*> m_Panels;
};
