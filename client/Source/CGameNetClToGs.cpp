/*
 * Resolves actor ids from server messages and turns the misses into paced requests.
 * FindActorOrRequest queues an unknown id and notes the time, FrameStep later sends the oldest
 * queued id, and ForgetActor drops an id from both records. The list keeps the sending order while
 * the set answers membership, so the two must hold the same ids after each change.
 */
#include "CGameNetClToGs.h"

#include "CNNetPacketDispatchManagerClToGs.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "NetRequestSenders.h"

#include <Sys_ExLogFile.h>
#include <win32.h>

namespace {

// The harness of the client never sends; its send function only succeeds.
bool AcceptTestPacket(void*, const uint8_t*) {
  return true;
}

CNetPlayHooks* PlayHooks() {
  CNetContextCl* pContext = GetNetContext();
  return pContext != nullptr ? pContext->m_pPlayHooks : nullptr;
}

}  // namespace

CGameNetClToGs::CGameNetClToGs()
    : m_TestSender(this, AcceptTestPacket),
      m_pDispatch(std::make_unique<CNNetPacketDispatchManagerClToGs>()) {}

CGameNetClToGs::~CGameNetClToGs() = default;

CActorCl* CGameNetClToGs::FindActorOrRequest(uint64_t qwId, uint32_t dwFloorId, bool bMayRequest) {
  CNetPlayHooks* pHooks = PlayHooks();
  t_NetOwnPlayer own;
  if (qwId == 0 || dwFloorId == 0 || pHooks == nullptr || !pHooks->GetOwnPlayer(own) ||
      dwFloorId != own.m_dwFloorId)
    return nullptr;
  if (CActorCl* pActor = pHooks->FindActor(qwId)) return pActor;
  if (!bMayRequest) return nullptr;
  const uint32_t dwNow = timeGetTime();
  auto it = m_Requested.find(qwId);
  // Unsigned subtraction survives the wrap of timeGetTime: from 0xFFFFFF00 to 0x100 it gives 512
  // ms.
  if (it != m_Requested.end() && dwNow - it->second < kRequestMemoryMs) return nullptr;
  // An id still waiting after 5,000 ms keeps its place in the queue; only its time is renewed.
  if (m_QueuedSet.count(qwId) == 0 && !Enqueue(qwId)) return nullptr;
  if (m_Requested.size() >= 2 * kQueueLimit) ForgetOldRequests(dwNow);
  m_Requested[qwId] = dwNow;
  return nullptr;
}

bool CGameNetClToGs::Enqueue(uint64_t qwId) {
  if (m_Queue.size() >= kQueueLimit) {
    // Once for each time the queue fills up.
    if (!m_bQueueFullLogged)
      qvk::NLogPrintf(qvk::NGetGlobalLog(), "game server: %zu actors wait to be asked for, actor %llx dropped\n",
                      m_Queue.size(), static_cast<unsigned long long>(qwId));
    m_bQueueFullLogged = true;
    return false;
  }
  m_bQueueFullLogged = false;
  m_QueuedSet.insert(qwId);
  m_Queue.push_back(qwId);
  return true;
}

void CGameNetClToGs::ForgetOldRequests(uint32_t dwNow) {
  std::erase_if(m_Requested, [dwNow](const auto& entry) { return dwNow - entry.second >= kRequestMemoryMs; });
}

void CGameNetClToGs::ForgetActor(uint64_t qwId) {
  // The set spares the linear search of the list when the id is not queued.
  if (m_QueuedSet.erase(qwId) != 0) m_Queue.remove(qwId);
  m_Requested.erase(qwId);
}

void CGameNetClToGs::ResetRequests() {
  m_Requested.clear();
  m_Queue.clear();
  m_QueuedSet.clear();
}

void CGameNetClToGs::FrameStep() {
  const uint32_t dwNow = timeGetTime();
  if (!m_Queue.empty() && dwNow - m_dwLastSend >= kRequestIntervalMs) {
    const uint64_t qwId = m_Queue.front();
    m_Queue.pop_front();
    m_QueuedSet.erase(qwId);
    NetSendActorInfoReq(qwId);
    // Only a send moves this time, so after a quiet spell a new id goes out in the next step.
    m_dwLastSend = dwNow;
  }
  m_TestSender.FrameStep();
  m_TestReceiver.FrameStep();
}
