// How the loopback battle's own participant looks: the sample hero's kind
// record (every job and sex draws the hero set) and the dress parts it wears
// in the field, as the participant record's displayed-equipment entries;
// and the technique name its strikes call out.
#pragma once

#include "loopback/ItemAnswers.h"

#include <cstdint>
#include <vector>

namespace loopback {

struct t_BattleLook {
  uint32_t adwKind[6] = {};
  // Each entry: part id, item key (four words), looks A, B and C.
  std::vector<std::vector<uint32_t>> equip;
};

// The hero of job 1 and sex 1, in what the item answers have it wear.
t_BattleLook OwnBattleLook(const ItemAnswers& items);
// Into a record 89: the kind record at 128 and up to four entries from 216.
void PutBattleLook(uint8_t* pRecord, const t_BattleLook& look);
// The own character's strike names its technique: record 128 (the fighter's
// line, shown as the technique-name popup) appended to a message 178.
void AppendStrikeName(std::vector<uint8_t>& state, uint64_t qwOwnId);

}  // namespace loopback
