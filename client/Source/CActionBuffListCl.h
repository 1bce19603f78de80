// The action buffs lying on one character, in server order; ids are unique
// and never 0. Buffs run out by time alone: the next decode replaces them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TIdList.h"
#include "t_ActionBuff.h"

class CChunkRun;

class CActionBuffListCl : public TIdList<t_ActionBuff> {
 public:
  // Refills the list from a run of records 97 to 100 (the walk of
  // RecordRunWalk.h). A record 99 about another buff than the last record
  // 98 ends the call with false.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CActionBuffListCl& list, bool bWalkOn);

  // Copies every buff with a non-zero id not present yet.
  void CopyFrom(const CActionBuffListCl& other);
};
