// Owns every actor of the field by its uid and knows the own actor; the
// floors' actor lists register here under their floor id so that server
// records naming a floor reach its list. Emptied when play in the field
// ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>

class CActorCl;
class CActorListCl;

class CActorManagerCl {
 public:
  CActorManagerCl() = default;
  ~CActorManagerCl();
  CActorManagerCl(const CActorManagerCl&) = delete;
  CActorManagerCl& operator=(const CActorManagerCl&) = delete;

  CActorCl* Find(uint64_t qwUid) const;
  // False when the uid is taken; an actor with its own byte becomes the own actor.
  bool Add(CActorCl* pActor);
  void RemoveAndDelete(uint64_t qwUid);
  void DeleteAll();
  CActorCl* GetOwnActor() const { return m_pOwn; }
  const std::map<uint64_t, CActorCl*>& GetActors() const { return m_Actors; }

  void AttachList(uint32_t dwFloorId, CActorListCl* pList) { m_Lists[dwFloorId] = pList; }
  void DetachList(const CActorListCl* pList);
  CActorListCl* FindList(uint32_t dwFloorId) const;

 private:
  std::map<uint64_t, CActorCl*> m_Actors;
  CActorCl* m_pOwn = nullptr;
  std::map<uint32_t, CActorListCl*> m_Lists;
};
