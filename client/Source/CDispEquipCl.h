// What one character visibly wears: one part per part id 1 to 16, each
// with the item worn and three looks the character drawing reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "ItemKey.h"

class CChunkRun;

struct t_DispEquipPart {
  t_ItemKey m_Key;
  uint32_t m_dwLookA = 0;
  uint32_t m_dwLookB = 0;
  uint32_t m_dwLookC = 0;
};

class CDispEquipCl {
 public:
  static constexpr uint32_t kFirstPart = 1;
  static constexpr uint32_t kLastPart = 16;

  // Refills the map from a run of records 67 to 69 (the walk of
  // RecordRunWalk.h); the display flag of the head goes to pbyFlag (0 when
  // none is read).
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CDispEquipCl& map, uint8_t* pbyFlag, bool bWalkOn);

  // False for a part id outside 1 to 16; else a copy replaces the part.
  bool SetPart(uint32_t dwPartId, const t_DispEquipPart& part);
  const t_DispEquipPart* FindPart(uint32_t dwPartId) const;
  void Clear() { m_Parts.clear(); }
  void CopyFrom(const CDispEquipCl& other);
  size_t Count() const { return m_Parts.size(); }

 private:
  std::map<uint32_t, std::unique_ptr<t_DispEquipPart>> m_Parts;
};
