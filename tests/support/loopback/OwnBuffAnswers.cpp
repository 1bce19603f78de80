/*
 * Builds a single message that lists the character's buffs, each as a data record followed by its
 * text record. It is sent once per object: the first walk with a known character uses it up, and
 * later calls return nothing.
 */
#include "loopback/OwnBuffAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr uint32_t kNoNumber = 0xFFFFFFFF;

}  // namespace

std::vector<uint8_t> OwnBuffAnswers::AfterWalk(uint64_t qwOwnId, uint32_t dwFloorId) {
  // Tested before the sent flag is set, so a walk without an id does not spend the one message.
  if (!m_bAnswer || m_bSent || qwOwnId == 0) return {};
  m_bSent = true;
  // Message 178 outside battles: floor at 16, battle 0 at 20, the character at 28.
  std::vector<uint8_t> msg = GameAnswer(178, 40, kNoNumber);
  qvk::NPutLE32(&msg[16], dwFloorId);
  qvk::NPutLE64(&msg[28], qwOwnId);
  qvk::NPutLE64(AppendRecord(msg, 97, 12) + 4, qwOwnId);
  for (const t_Buff& buff : m_Buffs) {
    uint8_t* r = AppendRecord(msg, 98, 32);
    qvk::NPutLE32(r + 4, buff.m_dwId);
    qvk::NPutLE32(r + 8, buff.m_dwIconGroup);
    qvk::NPutLE32(r + 12, buff.m_dwIconNumber);
    qvk::NPutLE32(r + 16, buff.m_dwFrames);
    // Appending may move the buffer, so r must not be used from here on.
    uint8_t* t = AppendRecord(msg, 99, 12 + 2 * (buff.m_Text.size() + 1));
    qvk::NPutLE32(t + 4, buff.m_dwId);
    for (size_t i = 0; i < buff.m_Text.size(); ++i) qvk::NPutLE16(t + 12 + 2 * i, buff.m_Text[i]);
  }
  AppendRecord(msg, 100, 4);
  AppendRecord(msg, 0, 4);
  // Both size fields wait until the closing record is in.
  qvk::NPutLE16(&msg[3], static_cast<uint16_t>(msg.size()));
  qvk::NPutLE32(&msg[12], static_cast<uint32_t>(msg.size()));
  return msg;
}

}  // namespace loopback
