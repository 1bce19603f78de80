#include "CCharaSelSlot.h"

#include "CChunkRun.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace {

constexpr size_t kFirstRecord = 36;
constexpr size_t kNameChars = 32;

}  // namespace

uint64_t CCharaSelSlot::GetId() const {
  return qvk::NGetLE64(&m_Fields[0x18]);
}
uint32_t CCharaSelSlot::GetTutorialBits() const {
  return qvk::NGetLE32(&m_Fields[0x14]);
}
uint32_t CCharaSelSlot::GetKind() const {
  return qvk::NGetLE32(&m_Fields[0x30]);
}
uint32_t CCharaSelSlot::GetSex() const {
  return qvk::NGetLE32(&m_Fields[0x34]);
}
uint32_t CCharaSelSlot::GetJob() const {
  return qvk::NGetLE32(&m_Fields[0x44]);
}

t_CharaSelEquip CCharaSelSlot::GetEquip(int n) const {
  const uint8_t* p = &m_Fields[0xC8 + 12 * static_cast<size_t>(n)];
  return {qvk::NGetLE32(p), qvk::NGetLE32(p + 4), qvk::NGetLE32(p + 8)};
}

std::u16string CCharaSelSlot::GetName() const {
  std::u16string name;
  for (size_t i = 0; i < kNameChars; ++i) {
    const char16_t c = qvk::NGetLE16(&m_Fields[0x48 + 2 * i]);
    if (c == 0) break;
    name.push_back(c);
  }
  return name;
}

int32_t CCharaSelSlot::GetNumber(int n) const {
  return static_cast<int32_t>(qvk::NGetLE32(&m_Fields[0x88 + 4 * static_cast<size_t>(n)]));
}

float CCharaSelSlot::GetValue(int n) const {
  const uint32_t bits = qvk::NGetLE32(&m_Fields[0x98 + 4 * static_cast<size_t>(n)]);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int DecodeCharaListAnswer(const uint8_t* pMsg, uint32_t uSize, t_CharaListAnswer& out) {
  out = {};
  if (pMsg == nullptr || uSize < kFirstRecord) return -2;
  out.m_shResult = static_cast<int16_t>(qvk::NGetLE16(pMsg + 16));
  if (out.m_shResult < 0) return -2;
  const int32_t count = static_cast<int32_t>(qvk::NGetLE32(pMsg + 20));
  out.m_nFreeSlots = static_cast<int32_t>(qvk::NGetLE32(pMsg + 24));
  out.m_qwLastPlayed = qvk::NGetLE64(pMsg + 28);
  if (count < 0) return -2;
  CChunkRun run(pMsg, uSize, kFirstRecord, "CTaskCharaSelect", 340);
  while (out.m_Slots.size() < static_cast<size_t>(count)) {
    const uint8_t* p = run.Next();
    if (p == nullptr || t_ChunkDataHead::GetId(p) != CCharaSelSlot::kRecordId) break;
    const size_t recordSize = t_ChunkDataHead::GetSize(p);
    if (recordSize < t_ChunkDataHead::kSize + CCharaSelSlot::kFieldBytes) break;
    CCharaSelSlot& slot = out.m_Slots.emplace_back();
    std::memcpy(slot.m_Fields.data(), p + t_ChunkDataHead::kSize, CCharaSelSlot::kFieldBytes);
    // The second text ends at its NUL or with the record.
    for (size_t at = t_ChunkDataHead::kSize + CCharaSelSlot::kFieldBytes; at + 2 <= recordSize; at += 2) {
      const char16_t c = qvk::NGetLE16(p + at);
      if (c == 0) break;
      slot.m_strText.push_back(c);
    }
  }
  return out.m_Slots.size() == static_cast<size_t>(count) ? 0 : -2;
}
