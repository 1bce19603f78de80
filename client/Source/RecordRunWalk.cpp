/*
 * Feeds one decoder from a record run, sorting the records by id between its two callbacks and the
 * end test.
 */
#include "RecordRunWalk.h"

#include "CChunkRun.h"
#include "t_ChunkDataHead.h"

bool WalkRecordRun(CChunkRun& run, const uint8_t* pFirst, const t_RecordRunIds& ids, const RecordFunc& onRecord,
                   const RecordHeadFunc& onHead) {
  if (pFirst == nullptr) return !run.IsDamaged();
  if (t_ChunkDataHead::GetId(pFirst) != ids.m_ushHead) return false;
  bool bHeadSeen = false;
  for (const uint8_t* pRecord = pFirst; pRecord != nullptr; pRecord = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(pRecord);
    const size_t uSize = t_ChunkDataHead::GetSize(pRecord);
    if (ushId == ids.m_ushHead) {
      // Without m_bWalkOn, later heads also go to onHead and the walk continues.
      if (bHeadSeen && ids.m_bWalkOn) {
        run.Hold();
        return true;
      }
      bHeadSeen = true;
      if (onHead) onHead(pRecord, uSize);
    } else if (ushId == ids.m_ushEnd) {
      return true;
    } else if (!onRecord(ushId, pRecord, uSize)) {
      return false;
    }
  }
  // Next gives null for a finished and for a damaged run alike; only the flag tells them apart.
  return !run.IsDamaged();
}
