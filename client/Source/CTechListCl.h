// The own character's techniques in server order; ids are unique and never 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TIdList.h"
#include "t_TechRecord.h"

class CChunkRun;

class CTechListCl : public TIdList<t_TechRecord> {
 public:
  // Refills the list from a run of records 92 to 96 (the walk of
  // RecordRunWalk.h). A record 94 about another technique than the last
  // record 93 ends the call with false.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CTechListCl& list, bool bWalkOn);
  // Applies a run of update records (92 to 96) to the technique of that id
  // in the list: the note (record 94 of kind 1) and added entries (95).
  // False without list or technique, or for a run with another first record.
  static bool UpdateTech(CChunkRun& run, const uint8_t* pFirst, uint32_t dwTechId, CTechListCl* pList,
                         bool bWalkOn);

  // The first technique of exactly that name; null for an empty name.
  t_TechRecord* FindByName(const std::u16string& name) const;
  // Copies every technique without its entries and update flags.
  void CopyFrom(const CTechListCl& other);
  // Every cool-down total 0, every timer started now.
  void ResetTimers();
};
