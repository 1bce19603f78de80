// An actor's effect holder: queues effect requests, starts them one after
// another (immediate ones at once), links the started effects into the
// owner's list and finishes them again by effect id.
#pragma once

#include "t_EffectReq.h"

#include <cstdint>
#include <list>

class CEffectLinkList;

class CEffectHolder {
 public:
  explicit CEffectHolder(CEffectLinkList* pOwnerList) : m_pOwnerList(pOwnerList) {}
  CEffectHolder(const CEffectHolder&) = delete;
  CEffectHolder& operator=(const CEffectHolder&) = delete;

  // Queues a copy; a unique request for an id already queued or running is ignored.
  void Request(const t_EffectReq& req);
  // Once a frame: forgets requests whose effect is gone or finished, then
  // starts the pending ones that may start.
  void Pump();
  // Starts the request's effect at two position sources; false when it did not start.
  bool Launch(t_EffectReq& req);
  void FinishEffect(uint32_t uEffectId);
  void StopAll();
  bool IsQueued(uint32_t uEffectId) const;
  bool IsIdle() const { return m_Pending.empty() && m_Running.empty(); }

 private:
  // Finishes the running request's effect when the owner list still has it.
  void FinishRunning(const t_EffectReq& req);

  CEffectLinkList* m_pOwnerList;
  std::list<t_EffectReq> m_Pending;
  std::list<t_EffectReq> m_Running;
};
