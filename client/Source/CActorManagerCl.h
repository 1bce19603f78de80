// Owns every actor of the field by its uid and knows the own actor; the
// floors' actor lists point to the actors without owning them. Emptied when
// play in the field ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>

class CActorCl;

class CActorManagerCl {
 public:
  CActorManagerCl() = default;
  ~CActorManagerCl();
  CActorManagerCl(const CActorManagerCl&) = delete;
  CActorManagerCl& operator=(const CActorManagerCl&) = delete;

  CActorCl* Find(uint64_t qwUid) const;
  // False when the uid is taken; an actor with its own byte becomes the own actor.
  bool Add(CActorCl* pActor);
  // The actor leaves its floor's list too.
  void RemoveAndDelete(uint64_t qwUid);
  void DeleteAll();
  CActorCl* GetOwnActor() const { return m_pOwn; }
  const std::map<uint64_t, CActorCl*>& GetActors() const { return m_Actors; }

 private:
  std::map<uint64_t, CActorCl*> m_Actors;
  CActorCl* m_pOwn = nullptr;
};
