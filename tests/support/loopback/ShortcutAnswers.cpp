/*
 * Keeps the shortcut bar as a map from page and slot to content and answers requests that change
 * it. Answer applies a drop, move or clear to the map and appends a record for each change; a type
 * without a branch gets an answer with the end record alone. Records writes out the whole map in
 * key order.
 */
#include "loopback/ShortcutAnswers.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

constexpr size_t kRecordsAt = 36;
constexpr uint32_t kDropToBar = 0x200;
constexpr uint32_t kTech = 3;

uint8_t* Add(std::vector<uint8_t>& out, uint16_t ushId, size_t uSize) {
  const size_t at = out.size();
  out.resize(at + uSize);
  NPutLE16(&out[at], ushId);
  NPutLE16(&out[at + 2], static_cast<uint16_t>(uSize / 4));
  // Valid only until the next Add to the same vector, whose resize may move the bytes.
  return &out[at];
}

// Page 1, slot 2 becomes 0x00010002.
uint32_t Key(uint32_t dwPage, uint32_t dwSlot) { return (dwPage & 0xFFFF) << 16 | (dwSlot & 0xFFFF); }

void PutSlot(std::vector<uint8_t>& out, uint16_t ushId, uint32_t dwKey, const ShortcutAnswers::t_Slot& slot) {
  uint8_t* r = Add(out, ushId, 48);
  NPutLE32(r + 4, dwKey >> 16);
  NPutLE32(r + 8, dwKey & 0xFFFF);
  NPutLE32(r + 12, slot.m_dwKind);
  for (int i = 0; i < 4; ++i) NPutLE32(r + 16 + 4 * i, slot.m_adwKey[i]);
  // The value's place depends on the kind: 36 for a technique, 40 for kind 4, otherwise 44. Kind 1
  // is told by its key and writes none.
  const size_t valueAt = slot.m_dwKind == kTech ? 36 : slot.m_dwKind == 4 ? 40 : 44;
  if (slot.m_dwKind != 1) NPutLE32(r + valueAt, slot.m_dwValue);
}

void PutClear(std::vector<uint8_t>& out, uint32_t dwKey) {
  uint8_t* r = Add(out, 81, 12);
  NPutLE32(r + 4, dwKey >> 16);
  NPutLE32(r + 8, dwKey & 0xFFFF);
}

}  // namespace

bool ShortcutAnswers::IsShortcutRequest(uint16_t ushType) {
  return ushType == 87 || ushType == 94 || ushType == 95 || ushType == 96 || ushType == 99 || ushType == 102;
}

std::vector<uint8_t> ShortcutAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  if (request.size() < 36) return {};
  const uint8_t* p = request.data();
  const uint16_t ushType = qvk::NGetLE16(p + 1);
  std::vector<uint8_t> answer = GameAnswer(103, kRecordsAt, dwMsgNo);
  NPutLE32(&answer[12], NGetLE32(p + 12));
  const size_t before = m_Slots.size();
  if (ushType == 87 && request.size() >= 48 && NGetLE32(p + 40) == kDropToBar) {
    // The request holds page and slot already packed in the map's form.
    const uint32_t dwKey = NGetLE32(p + 44);
    m_Slots[dwKey] = t_Slot{kTech, {}, NGetLE32(p + 28)};
    PutSlot(answer, 82, dwKey, m_Slots[dwKey]);
  }
  if (ushType == 94 && request.size() >= 44) {
    const uint32_t dwFrom = Key(NGetLE32(p + 28), NGetLE32(p + 32)), dwTo = Key(NGetLE32(p + 36), NGetLE32(p + 40));
    auto it = m_Slots.find(dwFrom);
    // A move onto itself changes nothing. Otherwise the target's old content is overwritten, not
    // swapped back.
    if (it != m_Slots.end() && dwFrom != dwTo) {
      const t_Slot moved = it->second;
      m_Slots.erase(it);
      PutClear(answer, dwFrom);
      m_Slots[dwTo] = moved;
      PutSlot(answer, 82, dwTo, moved);
    }
  }
  if (ushType == 96) {
    const uint32_t dwKey = Key(NGetLE32(p + 28), NGetLE32(p + 32));
    if (m_Slots.erase(dwKey) != 0) PutClear(answer, dwKey);
  }
  // Has to stand before the end record is added, which would make every answer longer than its
  // head and so count as a change.
  m_bChanged = m_bChanged || answer.size() > kRecordsAt || before != m_Slots.size();
  Add(answer, 0, 4);
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  return answer;
}

std::vector<uint8_t> ShortcutAnswers::Records() const {
  std::vector<uint8_t> out;
  Add(out, 70, 4);
  for (const auto& [dwKey, slot] : m_Slots) PutSlot(out, 71, dwKey, slot);
  Add(out, 72, 4);
  return out;
}

}  // namespace loopback
