/*
 * Turns the record run of a circle message into head fields and a map that owns the members by id.
 * Decode clears the object, checks the size of each record before reading its fields and stamps
 * the time once the run is through. The lookups then work on the map alone.
 */
#include "CGuildDataCl.h"

#include "CChunkRun.h"
#include "RecordFields.h"
#include "t_ChunkDataHead.h"

#include <win32.h>

namespace {

constexpr size_t kHeadSize = 80;
constexpr size_t kMemberSize = 96;
constexpr size_t kNameUnits = 32;

// Ids other than head and member have no minimum, so they pass the size test and are skipped.
size_t MinRecordSize(uint16_t ushId) {
  switch (ushId) {
    case kGuildRecHead:
      return kHeadSize;
    case kGuildRecMember:
      return kMemberSize;
    default:
      return 0;
  }
}

std::unique_ptr<CGuildMemberCl> ReadMember(const uint8_t* r) {
  auto pMember = std::make_unique<CGuildMemberCl>();
  pMember->m_dwNumber = recfield::U32(r, 4);
  pMember->m_qwId = recfield::U64(r, 8);
  // 32 units of 2 bytes from offset 16 end at 80, where the flags begin.
  pMember->m_Name = recfield::TextN(r, kMemberSize, 16, kNameUnits);
  pMember->m_dwFlags = recfield::U32(r, 80);
  pMember->m_dwState = recfield::U32(r, 84);
  pMember->m_nLevel = recfield::S32(r, 88);
  pMember->m_nJob = recfield::S32(r, 92);
  return pMember;
}

}  // namespace

bool CGuildDataCl::Decode(const uint8_t* pMsg, size_t uSize, size_t uFirst) {
  Clear();
  if (uFirst + t_ChunkDataHead::kSize > uSize || t_ChunkDataHead::GetId(pMsg + uFirst) == 0) return true;
  if (t_ChunkDataHead::GetId(pMsg + uFirst) != kGuildRecHead) return false;
  CChunkRun run(pMsg, uSize, uFirst, __FILE__, __LINE__);
  while (const uint8_t* r = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(r);
    if (ushId == kGuildRecEnd) break;
    if (t_ChunkDataHead::GetSize(r) < MinRecordSize(ushId)) return false;
    if (ushId == kGuildRecHead) {
      m_dwId = recfield::U32(r, 4);
      m_Name = recfield::TextN(r, kHeadSize, 8, kNameUnits);
      m_dwState = recfield::U32(r, 72);
      m_dwLimit = recfield::U32(r, 76);
    } else if (ushId == kGuildRecMember) {
      std::unique_ptr<CGuildMemberCl> pMember = ReadMember(r);
      // Copied beforehand, because the pointer is given away in the next call. If an id comes
      // twice, the first entry stays.
      const uint64_t qwId = pMember->m_qwId;
      m_Members.emplace(qwId, std::move(pMember));
    }
  }
  if (run.IsDamaged()) return false;
  // Set only after an undamaged run; a failed decode or an empty run leaves it 0.
  m_dwDecodedAt = timeGetTime();
  return true;
}

CGuildMemberCl* CGuildDataCl::FindMember(uint64_t qwId) const {
  auto it = m_Members.find(qwId);
  return it != m_Members.end() ? it->second.get() : nullptr;
}

int32_t CGuildDataCl::CountMembers() const {
  int32_t nCount = 0;
  for (const auto& [qwId, pMember] : m_Members)
    if (pMember->Rank() != CGuildMemberCl::kRankExpelled) ++nCount;
  return nCount;
}

void CGuildDataCl::Clear() {
  m_Members.clear();
  m_dwId = 0;
  m_dwState = 0;
  m_dwDecodedAt = 0;
}
