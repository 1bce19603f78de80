// The battle actors of one battle, owned by its battle instance: each frame
// the own actor's input, then every actor's step (removed actors leave);
// targets, picking and the battle's end.
#pragma once

#include "Battle/t_BtlActorCreateInfo.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBattleInstanceCl;
class CBtlActorCl;

class CBtlActorManagerCl {
 public:
  CBtlActorManagerCl();
  ~CBtlActorManagerCl();
  CBtlActorManagerCl(const CBtlActorManagerCl&) = delete;
  CBtlActorManagerCl& operator=(const CBtlActorManagerCl&) = delete;

  // Null for a uid already present (that actor stays as it was).
  CBtlActorCl* Create(const t_BtlActorCreateInfo& info);
  void Remove(CBtlActorCl* pActor);
  void Clear();
  void Update();
  // The server ended the battle: the standing player and party characters'
  // field actors are marked for the after-battle motion.
  void EndBattle();
  CBtlActorCl* Find(uint64_t qwUid) const;
  // Case-insensitive over the first 32 characters; an empty name finds nothing.
  CBtlActorCl* FindByName(const std::u16string& name) const;
  // The actors whose sprite holds the point (the own actor left out when
  // asked), the own actor's target first; false without an own actor or hit.
  bool Pick(std::vector<CBtlActorCl*>& out, const qvk::CNVec2& point, bool bExcludeOwn) const;
  // The next (or previous) standing actor by x other than the own one; 0 none.
  uint64_t NextTarget(uint64_t qwCurrent, bool bForward) const;
  void CopyActors(std::vector<CBtlActorCl*>& out) const;

  void SetInstance(CBattleInstanceCl* pInstance) { m_pInstance = pInstance; }
  CBattleInstanceCl* GetInstance() const { return m_pInstance; }
  CBtlActorCl* GetOwn() const { return m_pOwn; }
  bool IsEnded() const { return m_dwEnded != 0; }
  size_t GetCount() const { return m_Actors.size(); }

 private:
  std::map<uint64_t, std::unique_ptr<CBtlActorCl>> m_Actors;
  CBattleInstanceCl* m_pInstance = nullptr;
  CBtlActorCl* m_pOwn = nullptr;
  uint32_t m_dwEnded = 0;
};
