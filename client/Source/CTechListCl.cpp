/*
 * Turns runs of server records into the technique list and applies later updates to single
 * techniques. Both decoders hand a callback to WalkRecordRun, which brings the records one by one;
 * the callback answers true to go on and false to give up the run. A full decode empties the list
 * first and ties each text to the technique record before it, while an update changes one
 * technique in place and marks what changed in its update flags. The rest searches, copies and
 * resets the finished list.
 */
#include "CTechListCl.h"

#include "ItemMarkIcons.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"

#include <win32.h>

#include <new>

using namespace recfield;

namespace {

enum : uint16_t { kHead = 92, kTech = 93, kText = 94, kEntry = 95, kEnd = 96 };
// The last fixed field is the byte at offset 38, so a record needs 39 bytes before TechFromRecord
// may read it.
constexpr size_t kTechSize = 39;
constexpr size_t kTextSize = 16;
constexpr size_t kEntrySize = 16;
enum : uint32_t { kTextName = 0, kTextNote = 1 };

std::unique_ptr<t_TechRecord> TechFromRecord(const uint8_t* r) {
  std::unique_ptr<t_TechRecord> pTech(new (std::nothrow) t_TechRecord);
  if (pTech == nullptr) return nullptr;
  pTech->m_dwId = U32(r, 4);
  pTech->m_dwValueA = U32(r, 8);
  pTech->m_dwIconGroup = U32(r, 12);
  pTech->m_dwIconNumber = U32(r, 16);
  // The index is derived from the group and number, so both must have been read by now.
  pTech->m_dwIconIndex = GetCategoryIconIndex(static_cast<int32_t>(pTech->m_dwIconGroup), pTech->m_dwIconNumber);
  pTech->m_dwBaseTpCost = U32(r, 20);
  // The arguments run against the record's order: the field at 28 goes first, the one at 24
  // second.
  pTech->SetTimer(U32(r, 28), U32(r, 24));
  pTech->m_fCostRatio = F32(r, 32);
  pTech->m_nDeckSlots = static_cast<int8_t>(U8(r, 36));
  pTech->m_bPassive = U8(r, 37) != 0;
  pTech->m_bRatioBase = U8(r, 38) != 0;
  return pTech;
}

void SetNote(t_TechRecord& tech, const uint8_t* r, size_t uSize) {
  tech.m_Note = Text(r, uSize, 16);
  tech.m_dwUpdateFlags |= t_TechRecord::kNoteSet;
}

}  // namespace

bool CTechListCl::Decode(CChunkRun& run, const uint8_t* pFirst, CTechListCl& list, bool bWalkOn) {
  list.Clear();
  // Stays 0 until the first technique record; as no technique has id 0, a text with a real id that
  // comes before it ends the decode.
  uint32_t dwCurrent = 0;
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    if (ushId == kTech && uSize >= kTechSize) {
      std::unique_ptr<t_TechRecord> pTech = TechFromRecord(r);
      if (pTech == nullptr) return true;
      // The id is taken before the move, which leaves pTech empty.
      dwCurrent = pTech->m_dwId;
      list.Add(std::move(pTech));
    } else if (ushId == kText && uSize >= kTextSize) {
      if (U32(r, 4) != dwCurrent) return false;
      t_TechRecord* pTech = list.Find(dwCurrent);
      if (pTech == nullptr) return true;
      if (U32(r, 8) == kTextName)
        pTech->SetName(Text(r, uSize, 16).c_str());
      else if (U32(r, 8) == kTextNote)
        SetNote(*pTech, r, uSize);
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord);
}

bool CTechListCl::UpdateTech(CChunkRun& run, const uint8_t* pFirst, uint32_t dwTechId, CTechListCl* pList,
                             bool bWalkOn) {
  // Looked up once for the whole run; the callback adds or removes no techniques, so the pointer
  // stays good.
  t_TechRecord* pTech = pList != nullptr ? pList->Find(dwTechId) : nullptr;
  if (pTech == nullptr) return false;
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    // The id inside the record is not compared here: dwTechId alone decides which technique gets
    // the note.
    if (ushId == kText && uSize >= kTextSize && U32(r, 8) == kTextNote) {
      SetNote(*pTech, r, uSize);
    } else if (ushId == kEntry && uSize >= kEntrySize) {
      // Entries are appended to those already there, without a check for duplicates.
      pTech->m_Entries.push_back({{U32(r, 4), U32(r, 8), U32(r, 12)}});
      pTech->m_dwUpdateFlags |= t_TechRecord::kEntryAdded;
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord);
}

t_TechRecord* CTechListCl::FindByName(const std::u16string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& pTech : m_Records)
    if (pTech->m_Name == name) return pTech.get();
  return nullptr;
}

void CTechListCl::CopyFrom(const CTechListCl& other) {
  // Copying onto itself must stop here, since Clear would empty the source as well.
  if (&other == this) return;
  Clear();
  for (const auto& pTech : other.m_Records) {
    std::unique_ptr<t_TechRecord> pCopy(new (std::nothrow) t_TechRecord(*pTech));
    // A technique that cannot be allocated is left out and the others are still copied.
    if (pCopy == nullptr) continue;
    pCopy->m_Entries.clear();
    pCopy->m_dwUpdateFlags = 0;
    m_Records.push_back(std::move(pCopy));
  }
}

void CTechListCl::ResetTimers() {
  // The clock is read once, so all timers share the same start.
  const uint32_t dwNow = GetTickCount();
  for (const auto& pTech : m_Records) {
    pTech->m_dwCoolTotal = 0;
    pTech->m_dwTimerStart = dwNow;
  }
}
