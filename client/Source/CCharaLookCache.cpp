/*
 * Keeps character looks by id and fetches the ones it lacks. RequestLook either copies the look
 * from a known actor or queues the id; Update sends the queue in batches, and OnLookRes writes the
 * answers into the records that Find hands out. The pending map holds an id from its request until
 * its query lapses, which prevents repeated queries. Game access goes through the links, so they
 * must be set before requests can have any effect on the server.
 */
#include "CCharaLookCache.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CNetRequest.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <algorithm>

namespace {

constexpr uint64_t kActorIdBit = 1ull << 63;  // ids the actor manager may know
constexpr size_t kCountAt = 28;

}  // namespace

t_CharaLookLinks CharaLookNetLinks() {
  t_CharaLookLinks links;
  links.FindActorLook = [](uint64_t qwId, t_CharaBaseLook& look) {
    const CGameContextCl* pContext = GetGameContext();
    const CActorCl* pActor = pContext != nullptr && pContext->m_pActorManager != nullptr
                                 ? pContext->m_pActorManager->Find(qwId)
                                 : nullptr;
    if (pActor == nullptr) return false;
    // The length comes from the actor's array, which must not hold more than the six words of the
    // look.
    std::copy(std::begin(pActor->m_adwCharaKind), std::end(pActor->m_adwCharaKind), look.adwWords);
    return true;
  };
  links.GetOwnActor = [](uint32_t& dwFloorId, uint64_t& qwId) {
    t_NetSender sender;
    if (!sender.Ready()) return false;
    dwFloorId = sender.m_Own.m_dwFloorId;
    qwId = sender.m_Own.m_qwId;
    return true;
  };
  links.SendToServer = [](const CNetRequest& request) {
    t_NetSender sender;
    if (sender.Started()) sender.SendPlain(request);
  };
  return links;
}

t_CharaLookRecord& CCharaLookCache::Record(uint64_t qwId) {
  std::unique_ptr<t_CharaLookRecord>& record = m_Records[qwId];
  if (!record) record = std::make_unique<t_CharaLookRecord>();
  return *record;
}

bool CCharaLookCache::RequestLook(uint64_t qwId) {
  const uint32_t now = timeGetTime();
  // A known actor's look is copied afresh on each request and needs no query. An id with this bit
  // but no matching actor goes on to the server path below.
  if (qwId & kActorIdBit) {
    if (!m_Links.FindActorLook) return true;
    t_CharaBaseLook look;
    if (m_Links.FindActorLook(qwId, look)) {
      t_CharaLookRecord& record = Record(qwId);
      record.qwId = qwId;
      record.look = look;
      record.byLookValid = 1;
      record.dwStamp = now;
      return true;
    }
  }
  const auto found = m_Records.find(qwId);
  if (found != m_Records.end()) {
    if (now - found->second->dwStamp < kRefreshMs) return true;
    // The old look stays usable while the new one is fetched, and the fresh stamp holds off
    // another query for 60 seconds.
    found->second->dwStamp = now;
  }
  // Has no effect on an id already pending, so its send time is kept and the query is not
  // repeated.
  m_Pending.emplace(qwId, 0);
  return true;
}

// The pointer stays good until Clear: records are overwritten in place and not removed one by one.
const t_CharaLookRecord* CCharaLookCache::Find(uint64_t qwId) const {
  const auto found = m_Records.find(qwId);
  return found == m_Records.end() ? nullptr : found->second.get();
}

bool CCharaLookCache::IsKnownOrPending(uint64_t qwId) const {
  return m_Pending.count(qwId) != 0 || m_Records.count(qwId) != 0;
}

void CCharaLookCache::OnLookRes(const uint8_t* pMsg, size_t uSize) {
  if (uSize < kRecordsAt) return;
  const auto nCount = static_cast<int32_t>(qvk::NGetLE32(pMsg + kCountAt));
  if (nCount <= 0) return;
  // The message's size limits its stated count: 150 bytes hold (150 - 32) / 40 = 2 whole records,
  // even if the count says 5.
  const size_t uRecords = std::min(static_cast<size_t>(nCount), (uSize - kRecordsAt) / kRecordSize);
  const uint32_t now = timeGetTime();
  for (size_t i = 0; i < uRecords; ++i) {
    const uint8_t* p = pMsg + kRecordsAt + i * kRecordSize;
    t_CharaLookRecord& record = Record(qvk::NGetLE64(p));
    record.qwId = qvk::NGetLE64(p);
    for (size_t w = 0; w < 6; ++w) record.look.adwWords[w] = qvk::NGetLE32(p + 8 + 4 * w);
    record.byLookValid = p[32];
    record.dwServerWord = qvk::NGetLE32(p + 36);
    record.dwStamp = now;
  }
}

void CCharaLookCache::Update() {
  const uint32_t now = timeGetTime();
  std::vector<uint64_t> batch;
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    if (it->second == 0) {
      // The batch is sent before a ninth id would join it and the rest after the loop, so ten ids
      // go out as eight and two.
      if (batch.size() == kBatch) {
        SendLookReq(batch);
        batch.clear();
      }
      batch.push_back(it->first);
      it->second = now;
    } else if (now - it->second > kQueryLifeMs) {
      it = m_Pending.erase(it);
      continue;
    }
    ++it;
  }
  if (!batch.empty()) SendLookReq(batch);
}

void CCharaLookCache::SendLookReq(const std::vector<uint64_t>& ids) const {
  uint32_t dwFloorId = 0;
  uint64_t qwOwnId = 0;
  if (!m_Links.GetOwnActor || !m_Links.GetOwnActor(dwFloorId, qwOwnId) || !m_Links.SendToServer) return;
  const auto ushSize = static_cast<uint16_t>(kRecordsAt + 8 * ids.size());
  // Sized for kBatch ids, 32 + 8 * 8 = 96 bytes, so callers must not pass more than eight.
  uint8_t buffer[kRecordsAt + 8 * kBatch];
  CNetRequest request(buffer, kTypeReq, ushSize, true);
  request.U32(12, ushSize).U32(16, dwFloorId).U64(20, qwOwnId).U32(kCountAt, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) request.U64(kRecordsAt + 8 * i, ids[i]);
  m_Links.SendToServer(request);
}

void CCharaLookCache::Clear() {
  m_Records.clear();
  m_Pending.clear();
}
