// The decoder of item runs (records 54 to 66): the items of one side into a
// list and the items worn into a map, as the walk of RecordRunWalk.h reads
// them (head 54, end 61).
#pragma once

#include <cstddef>
#include <cstdint>

#include "CItemRecordCl.h"

class CChunkRun;
class CItemDataCl;
class CItemListCl;

// Empties the list and the map (either may be null), then reads the run
// from its first record. Items go to the list (destinations 2 and 8) or the
// map under their place (destination 4); an item whose destination has no
// container, or that the list refuses, is dropped. A record about another
// item than the last record 55 named ends the call with false; records
// about an item that is not stored are skipped; unknown ids are reported
// on the debugger output. Without bWalkOn a second head only sets the
// list's limit again.
bool GetItemListFromChunkCl(CChunkRun& run, const uint8_t* pFirst, CItemListCl* pList, CItemDataCl* pMap,
                            bool bWalkOn);

// The base values of an item record 56 (at least kItemRecordSize bytes),
// the icon index looked up from its icon group and number.
constexpr size_t kItemRecordSize = 84;
t_ItemBase ItemBaseFromRecord(const uint8_t* pRecord);
// The grade (signed byte at 46) and value G (at 68) of a record 56.
void ApplyItemGradeAndValueG(CItemRecordCl& item, const uint8_t* pRecord);
