// The walk that every decoder of the player's record runs shares. The
// caller has taken the run's first record (pFirst, null once the run has
// ended) and the decoder takes the records that follow from the same run:
// - no first record: nothing to read (true, false when the run is damaged);
// - a first record that is not the head: refused (false);
// - every head is handed to onHead, but a second head ends the call when
//   the caller walks on (m_bWalkOn): the run is held so that the caller
//   reads that head next;
// - the end record ends the call (the caller walks on after it);
// - every other record goes to onRecord, whose false ends the call with
//   false; a record shorter than its decoder needs is the decoder's to skip;
// - the end of the run answers true, a damaged run (a record passing the
//   message's end) false.
// The run's guard throws CNInfinityLoopException for a run that does not end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class CChunkRun;

struct t_RecordRunIds {
  uint16_t m_ushHead = 0;
  uint16_t m_ushEnd = 0;
  bool m_bWalkOn = false;
};

typedef std::function<void(const uint8_t* pRecord, size_t uSize)> RecordHeadFunc;
typedef std::function<bool(uint16_t ushId, const uint8_t* pRecord, size_t uSize)> RecordFunc;

bool WalkRecordRun(CChunkRun& run, const uint8_t* pFirst, const t_RecordRunIds& ids, const RecordFunc& onRecord,
                   const RecordHeadFunc& onHead = nullptr);
