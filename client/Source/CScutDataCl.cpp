/*
 * Turns runs of shortcut records into a map from slot key to entry, and serves lookups and copies
 * of it. Both decoders clear the map, let WalkRecordRun hand them the records and store usable
 * entries through Put. The map owns its entries, so a pointer from Find lasts only until that slot
 * is put again or the map is cleared.
 */
#include "CScutDataCl.h"

#include "RecordFields.h"
#include "RecordRunWalk.h"

using namespace recfield;

namespace {

// The sizes are the least a record needs for its last field read: 44 + 4 = 48, 8 + 4 = 12 and 12 +
// 4 = 16 bytes.
constexpr size_t kScutSize = 48;
constexpr size_t kDeckHeadSize = 12;
constexpr size_t kDeckSize = 16;

// The entry of a record 71; an empty one when its kind or value is not usable.
t_ScutEntry EntryFromRecord(const uint8_t* r) {
  t_ScutEntry entry;
  switch (U32(r, 12)) {
    case t_ScutEntry::kItem:
      entry.SetItem(Key(r, 16));
      break;
    case t_ScutEntry::kTech:
      entry.SetTech(U32(r, 36));
      break;
    case t_ScutEntry::kMacro:
      entry.SetMacro(U32(r, 40));
      break;
    case t_ScutEntry::kEmote:
      entry.SetEmote(U32(r, 44));
      break;
    default:
      break;
  }
  return entry;
}

void PutIfUsable(CScutDataCl& map, uint32_t dwBar, uint32_t dwSlot, const t_ScutEntry& entry) {
  // An empty entry leaves the slot alone, so an earlier record's entry for the same slot stays.
  if (!entry.IsEmpty()) map.Put(dwBar, dwSlot, std::make_unique<t_ScutEntry>(entry));
}

}  // namespace

bool CScutDataCl::Decode(CChunkRun& run, const uint8_t* pFirst, CScutDataCl& map, bool bWalkOn) {
  map.Clear();
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    if (ushId == 71 && uSize >= kScutSize) PutIfUsable(map, U32(r, 4), U32(r, 8), EntryFromRecord(r));
    return true;
  };
  return WalkRecordRun(run, pFirst, {70, 72, bWalkOn}, onRecord);
}

bool CScutDataCl::DecodeDeck(CChunkRun& run, const uint8_t* pFirst, CScutDataCl& map, bool bWalkOn) {
  map.Clear();
  const RecordHeadFunc onHead = [&](const uint8_t* r, size_t uSize) {
    if (uSize >= kDeckHeadSize) map.m_dwCounter = U32(r, 8);
  };
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    if (ushId == 74 && uSize >= kDeckSize) {
      t_ScutEntry entry;
      entry.SetTech(U32(r, 12));
      PutIfUsable(map, U32(r, 4), U32(r, 8), entry);
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {73, 75, bWalkOn}, onRecord, onHead);
}

const t_ScutEntry* CScutDataCl::Find(uint32_t dwBar, uint32_t dwSlot) const {
  // SlotKey keeps 16 bits of each part: bar 1, slot 2 gives 0x00010002, and bar 0x10001 would find
  // the same entry.
  auto it = m_Entries.find(SlotKey(dwBar, dwSlot));
  return it != m_Entries.end() ? it->second.get() : nullptr;
}

void CScutDataCl::Put(uint32_t dwBar, uint32_t dwSlot, std::unique_ptr<t_ScutEntry> pEntry) {
  const uint32_t dwKey = SlotKey(dwBar, dwSlot);
  // The erase must come first, as emplace does not replace an existing key; it also makes a null
  // entry empty the slot.
  m_Entries.erase(dwKey);
  if (pEntry != nullptr) m_Entries.emplace(dwKey, std::move(pEntry));
}

void CScutDataCl::Clear() {
  m_Entries.clear();
  m_dwCounter = 0;
}

void CScutDataCl::OnFloorConstruct(const CScutDataCl& other) {
  // Without this test, Clear would wipe the source of the copy.
  if (&other == this) return;
  Clear();
  for (const auto& [dwKey, pEntry] : other.m_Entries) m_Entries.emplace(dwKey, std::make_unique<t_ScutEntry>(*pEntry));
  m_dwCounter = other.m_dwCounter;
}
