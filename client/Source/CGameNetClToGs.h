// The game-server link's receive context, owned by the network context: the
// actors the server spoke of that the client does not know yet (asked for
// with type 61, at most once in 5,000 ms per id and one request per
// 200 ms), the ids blocked by the server's state records, the help-request
// flag, the dormant packet round-trip harness and the link's dispatch
// manager. Main thread only.
#pragma once

#include "CPacketTestReceiver.h"
#include "CPacketTestSender.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>

class CActorCl;
class CNNetPacketDispatchManagerClToGs;

class CGameNetClToGs {
 public:
  static constexpr uint32_t kRequestMemoryMs = 5000;
  static constexpr uint32_t kRequestIntervalMs = 200;
  // Far above the actors of any floor; an id past it is not asked for.
  static constexpr size_t kQueueLimit = 4096;

  CGameNetClToGs();
  ~CGameNetClToGs();
  CGameNetClToGs(const CGameNetClToGs&) = delete;
  CGameNetClToGs& operator=(const CGameNetClToGs&) = delete;

  // The actor with that id when the message's floor is the own actor's and
  // the actor is known; otherwise null, and an unknown id is queued for a
  // request (when bMayRequest, not asked for within 5,000 ms and the queue
  // holds fewer than kQueueLimit ids; past it the id is dropped with a log
  // line).
  CActorCl* FindActorOrRequest(uint64_t qwId, uint32_t dwFloorId, bool bMayRequest);
  // The actor arrived: it leaves the queue and the requested map.
  void ForgetActor(uint64_t qwId);
  bool IsBlocked(uint64_t qwId) const { return m_Blocked.count(qwId) != 0; }
  void BlockId(uint64_t qwId) { m_Blocked.insert(qwId); }
  void UnblockId(uint64_t qwId) { m_Blocked.erase(qwId); }
  void ResetRequests();
  void ResetBlocked() { m_Blocked.clear(); }
  // Once a frame: at most one queued id asked for (200 ms apart), then both
  // sides of the harness.
  void FrameStep();

  bool IsQueued(uint64_t qwId) const { return m_QueuedSet.count(qwId) != 0; }
  size_t GetQueueLength() const { return m_Queue.size(); }

  // Set once the help page request went out; the help page answer clears it.
  uint8_t m_byHelpRequested = 0;
  CPacketTestSender m_TestSender;
  CPacketTestReceiver m_TestReceiver;
  std::unique_ptr<CNNetPacketDispatchManagerClToGs> m_pDispatch;

 private:
  bool Enqueue(uint64_t qwId);
  // The ids asked for 5,000 ms ago or earlier are forgotten.
  void ForgetOldRequests(uint32_t dwNow);

  std::map<uint64_t, uint32_t> m_Requested;  // id -> time of the miss that asked
  std::list<uint64_t> m_Queue;
  std::set<uint64_t> m_QueuedSet;
  uint32_t m_dwLastSend = 0;
  std::set<uint64_t> m_Blocked;
  bool m_bQueueFullLogged = false;
};
