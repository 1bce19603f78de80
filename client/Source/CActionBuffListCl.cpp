/*
 * Rebuilds a character's buff list from a run of server records and copies one list into another.
 * Decode passes WalkRecordRun a callback that carries the id of the latest buff from one record to
 * the next, so that a text record can be tied to its buff.
 */
#include "CActionBuffListCl.h"

#include "ItemMarkIcons.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"

#include <new>

using namespace recfield;

namespace {

enum : uint16_t { kHead = 97, kBuff = 98, kText = 99, kEnd = 100 };
constexpr size_t kBuffSize = 32;
constexpr size_t kTextSize = 12;

}  // namespace

bool CActionBuffListCl::Decode(CChunkRun& run, const uint8_t* pFirst, CActionBuffListCl& list, bool bWalkOn) {
  list.Clear();
  uint32_t dwCurrent = 0;
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    // A buff or text record that is too short is passed over and the walk goes on.
    if (ushId == kBuff && uSize >= kBuffSize) {
      std::unique_ptr<t_ActionBuff> pBuff(new (std::nothrow) t_ActionBuff);
      if (pBuff == nullptr) return true;
      const uint32_t adwStatus[3] = {U32(r, 20), U32(r, 24), U32(r, 28)};
      pBuff->Set(U32(r, 4), GetCategoryIconIndex(S32(r, 8), U32(r, 12)), U32(r, 16), adwStatus);
      // The id is taken before the move below, which leaves pBuff null.
      dwCurrent = pBuff->m_dwId;
      list.Add(std::move(pBuff));
    } else if (ushId == kText && uSize >= kTextSize) {
      if (U32(r, 4) != dwCurrent) return false;
      if (t_ActionBuff* pBuff = list.Find(dwCurrent)) pBuff->SetText(Text(r, uSize, 12).c_str());
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord);
}

void CActionBuffListCl::CopyFrom(const CActionBuffListCl& other) {
  // Without this test Clear would empty the very list about to be copied.
  if (&other == this) return;
  Clear();
  for (const auto& pBuff : other.m_Records) Add(std::make_unique<t_ActionBuff>(*pBuff));
}
