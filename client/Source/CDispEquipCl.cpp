/*
 * Fills a map of worn parts from a run of records and hands out look-ups and deep copies of it.
 * Decode starts by clearing the map and the flag, so nothing of an earlier run remains.
 */
#include "CDispEquipCl.h"

#include "RecordFields.h"
#include "RecordRunWalk.h"

using namespace recfield;

bool CDispEquipCl::Decode(CChunkRun& run, const uint8_t* pFirst, CDispEquipCl& map, uint8_t* pbyFlag,
                          bool bWalkOn) {
  map.Clear();
  if (pbyFlag != nullptr) *pbyFlag = 0;
  const RecordHeadFunc onHead = [&](const uint8_t* r, size_t uSize) {
    // The flag is byte 4, so a head needs at least 5 bytes to carry one.
    if (pbyFlag != nullptr && uSize >= 5) *pbyFlag = U8(r, 4);
  };
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    // Short records and part ids out of range are skipped without ending the run.
    if (ushId == 68 && uSize >= 36) map.SetPart(U32(r, 4), {Key(r, 8), U32(r, 24), U32(r, 28), U32(r, 32)});
    return true;
  };
  return WalkRecordRun(run, pFirst, {67, 69, bWalkOn}, onRecord, onHead);
}

bool CDispEquipCl::SetPart(uint32_t dwPartId, const t_DispEquipPart& part) {
  if (dwPartId < kFirstPart || dwPartId > kLastPart) return false;
  // Replacing a part deletes the old one, so pointers FindPart gave for it become invalid.
  m_Parts[dwPartId] = std::make_unique<t_DispEquipPart>(part);
  return true;
}

const t_DispEquipPart* CDispEquipCl::FindPart(uint32_t dwPartId) const {
  auto it = m_Parts.find(dwPartId);
  return it != m_Parts.end() ? it->second.get() : nullptr;
}

void CDispEquipCl::CopyFrom(const CDispEquipCl& other) {
  if (&other == this) return;
  Clear();
  for (const auto& [dwId, pPart] : other.m_Parts) m_Parts.emplace(dwId, std::make_unique<t_DispEquipPart>(*pPart));
}
