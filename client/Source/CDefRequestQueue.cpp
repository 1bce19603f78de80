/*
 * Collects wanted definition ids and sends them in batches from a per-frame pump. Add creates an
 * unsent entry, Update sends and stamps it, and a later Update drops it once MarkAnswered has
 * flagged it or the wait has run out.
 */
#include "CDefRequestQueue.h"

#include "CNetRequest.h"

#include <Net_LeBytes.h>
#include <win32.h>

void NetSendDefinitionReq(uint16_t ushType, const std::vector<uint32_t>& ids) {
  t_NetSender sender;
  if (ids.empty() || ids.size() > CDefRequestQueue::kBatch || !sender.Ready()) return;
  // 32 bytes of head and 4 per id: a full batch of 8 makes 64 bytes, exactly the buffer's size.
  const uint16_t ushSize = static_cast<uint16_t>(32 + 4 * ids.size());
  uint8_t buffer[32 + 4 * CDefRequestQueue::kBatch];
  CNetRequest request(buffer, ushType, ushSize, true);
  request.U32(12, ushSize).U32(16, sender.m_Own.m_dwFloorId).U64(20, sender.m_Own.m_qwId);
  request.U32(28, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) request.U32(32 + 4 * i, ids[i]);
  sender.SendPlain(request);
}

bool AnswerHasRecords(const uint8_t* pMsg, size_t uSize) {
  return uSize >= kAnswerRunStart + 4 && qvk::NGetLE32(pMsg + 12) != kAnswerRunStart;
}

CDefRequestQueue::CDefRequestQueue(uint16_t ushType)
    : m_Send([ushType](const std::vector<uint32_t>& ids) { NetSendDefinitionReq(ushType, ids); }) {}

void CDefRequestQueue::Add(uint32_t dwId) {
  m_Pending.try_emplace(dwId);
}

void CDefRequestQueue::MarkAnswered(uint32_t dwId) {
  auto it = m_Pending.find(dwId);
  if (it != m_Pending.end()) it->second.m_bAnswered = true;
}

void CDefRequestQueue::Update() {
  const uint32_t dwNow = timeGetTime();
  std::vector<uint32_t> batch;
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    t_Entry& entry = it->second;
    if (!entry.m_bSent) {
      if (batch.size() == kBatch) {
        // Flushes when a further id turns up, so 20 unsent ids leave as 8, 8 and 4. This runs amid
        // the walk over m_Pending, so the sender must not clear the queue.
        m_Send(batch);
        batch.clear();
      }
      batch.push_back(it->first);
      entry.m_bSent = true;
      entry.m_dwSentTime = dwNow;
      ++it;
    } else if (entry.m_bAnswered || dwNow - entry.m_dwSentTime > kGiveUpMs) {
      it = m_Pending.erase(it);
    } else {
      ++it;
    }
  }
  if (!batch.empty()) m_Send(batch);
}
