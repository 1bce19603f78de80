// One character of the account's list (record 32 of the list answer): the
// 248 field bytes as the server sent them and the slot's second text; the
// fields the screens read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A part the character wears: its slot, its id and the variant.
struct t_CharaSelEquip {
  uint32_t m_dwSlot = 0;
  uint32_t m_dwPartId = 0;
  uint32_t m_dwVariant = 0;
};

class CCharaSelSlot {
 public:
  static constexpr int kEquipCount = 4;
  static constexpr uint16_t kRecordId = 32;
  static constexpr size_t kFieldBytes = 248;

  uint64_t GetId() const;
  uint32_t GetTutorialBits() const;
  uint32_t GetKind() const;
  uint32_t GetSex() const;
  uint32_t GetJob() const;
  int8_t GetLookA() const { return static_cast<int8_t>(m_Fields[0x3C]); }
  int8_t GetLookB() const { return static_cast<int8_t>(m_Fields[0x3D]); }
  int8_t GetLookE() const { return static_cast<int8_t>(m_Fields[0x40]); }
  t_CharaSelEquip GetEquip(int n) const;  // n = 0-3
  std::u16string GetName() const;
  int32_t GetNumber(int n) const;  // N1-N4, n = 0-3
  float GetValue(int n) const;     // V1-V8, n = 0-7

  std::array<uint8_t, kFieldBytes> m_Fields{};
  std::u16string m_strText;
};

// The list answer (type 54) decoded: the list result, the free slots, the
// last played character and the characters; false when the run of records
// is shorter than its count or damaged.
struct t_CharaListAnswer {
  int16_t m_shResult = 0;
  int32_t m_nFreeSlots = 0;
  uint64_t m_qwLastPlayed = 0;
  std::vector<CCharaSelSlot> m_Slots;
};
// -2 for a refused, short or damaged answer, else 0.
int DecodeCharaListAnswer(const uint8_t* pMsg, uint32_t uSize, t_CharaListAnswer& out);
