// Shortcuts by slot key (bar in the upper 16 bits, slot in the lower): the
// shortcut bars' map, and the skill deck's map with its slot count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "t_ScutEntry.h"

class CChunkRun;

class CScutDataCl {
 public:
  static uint32_t SlotKey(uint32_t dwBar, uint32_t dwSlot) { return (dwBar & 0xFFFF) << 16 | (dwSlot & 0xFFFF); }

  // Refills the map from a run of records 70 to 72 (the walk of
  // RecordRunWalk.h); empty shortcuts and unknown kinds are dropped.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CScutDataCl& map, bool bWalkOn);
  // The same for the skill deck, records 73 (every one sets the counter) to 75.
  static bool DecodeDeck(CChunkRun& run, const uint8_t* pFirst, CScutDataCl& map, bool bWalkOn);

  const t_ScutEntry* Find(uint32_t dwBar, uint32_t dwSlot) const;
  // Deletes the slot's entry, then stores the given one (when not null).
  void Put(uint32_t dwBar, uint32_t dwSlot, std::unique_ptr<t_ScutEntry> pEntry);
  void Clear();
  // Copies every entry and the counter of the other map.
  void OnFloorConstruct(const CScutDataCl& other);
  size_t Count() const { return m_Entries.size(); }

  // The skill deck's slot count (0 in the shortcut bars' map).
  uint32_t m_dwCounter = 0;

 private:
  std::map<uint32_t, std::unique_ptr<t_ScutEntry>> m_Entries;
};
