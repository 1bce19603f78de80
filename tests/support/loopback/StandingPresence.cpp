/*
 * Collects the uid of every appearance passed through Note, once each, and lets a polled Due
 * mention them all in one status message whenever the period has run out. The first Due call only
 * starts the clock.
 */
#include "loopback/StandingPresence.h"

#include "ActorMessages.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace loopback {

namespace {

constexpr size_t kUidAt = 20;
constexpr uint16_t kShowRecord = 149;

}  // namespace

const std::vector<uint8_t>& StandingPresence::Note(const std::vector<uint8_t>& appear) {
  if (appear.size() >= kUidAt + 8) {
    const uint64_t qwUid = qvk::NGetLE64(&appear[kUidAt]);
    if (std::find(m_Uids.begin(), m_Uids.end(), qwUid) == m_Uids.end()) m_Uids.push_back(qwUid);
  }
  return appear;
}

std::vector<uint8_t> StandingPresence::Due(uint32_t now, uint64_t qwOwnId, uint32_t dwFloorId) {
  if (!m_bStarted) {
    m_bStarted = true;
    m_dwDue = now + kPeriodMs;
    return {};
  }
  // The signed difference survives the wrap of the millisecond counter: now 5 against a due time
  // of 0xFFFFFFFB gives 10, so the message is due.
  if (m_Uids.empty() || static_cast<int32_t>(now - m_dwDue) < 0) return {};
  m_dwDue = now + kPeriodMs;
  std::vector<zorvtest::ActorRecordBytes> records;
  for (uint64_t qwUid : m_Uids) records.push_back(zorvtest::StateRecord(kShowRecord, qwUid));
  return zorvtest::ActorStatusMessage(qwOwnId, dwFloorId, records);
}

}  // namespace loopback
