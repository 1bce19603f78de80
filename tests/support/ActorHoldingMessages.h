// Game-server messages that give an actor what it holds, laid out field by
// field: its items and money (107), its look and visible equipment (108)
// and the equipment of a character-information answer (316). Each run is a
// PlayerRecordRun's records followed by the end record.
#pragma once

#include "PlayerRecordRun.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

// 107: floor id at 16, actor id at 20, the run from 32.
std::vector<uint8_t> ActorItemListMessage(uint64_t id, uint32_t floor, const PlayerRecordRun& run);

// 108: the length at 12, floor id at 16, actor id at 20, look number at 28,
// the value beside it at 32, the look range at 36 and 40; a run from 44
// only when pRun is given.
struct t_EquipListLook {
  uint32_t look = 0;
  uint32_t value = 0;
  uint32_t range[2] = {};
};
std::vector<uint8_t> ActorEquipListMessage(uint64_t id, uint32_t floor, const t_EquipListLook& look,
                                           const PlayerRecordRun* pRun);

// 316: the length at 12, the flags at 16, actor id at 28, the run from 36.
std::vector<uint8_t> CharaInfoMessage(uint64_t id, uint32_t flags, const PlayerRecordRun& run);

// Records of one actor's holdings: an item list (head 54, side 1) with
// carried item key (a, 1, 1, 1) and worn item key (b, 2, 2, 2) in place 3,
// the money record 107, and a visible-equipment run (67 with the flag, one
// part).
void AppendItemList(PlayerRecordRun& r, uint32_t carried, uint32_t worn);
void AppendMoney(PlayerRecordRun& r, uint32_t amount);
void AppendDispEquip(PlayerRecordRun& r, uint8_t flag, uint32_t part, uint32_t lookA);

}  // namespace zorvtest
