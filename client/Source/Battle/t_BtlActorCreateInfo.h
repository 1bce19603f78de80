// What a battle actor is made from: the participant record 89 of a battle
// start or join, with what the receive side adds (own flag and word, floor,
// battle).
#pragma once

#include "CCharaStatus.h"
#include "CDispEquipCl.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct t_BtlActorCreateInfo {
  uint64_t qwUid = 0;
  uint32_t dwKind = 0;  // 1 player character, 2 non-player character
  bool bOwn = false;
  uint32_t dwOwnWord = 0;
  bool bInactive = false;
  std::u16string Name;
  uint32_t adwKindRecord[6] = {};
  // Words of the status block, little-endian, as the status record holds them.
  uint8_t abyStatus[CCharaStatus::kWords * 4] = {};
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  bool bPassable = true;
  bool bActionFlag = false;
  uint32_t dwFloorId = 0;
  uint64_t qwBattleId = 0;
  int32_t anPos[2] = {};
  uint32_t dwDir = 0;
  float fSpeed = 0.0f;
  uint32_t dwMotion = 100;
  uint32_t dwPartyId = 0;
  uint32_t dwPartyWord = 0;
  uint32_t dwResourceId = 0;
  uint8_t byGroup = 0;
  int32_t anPlateOffset[2] = {};
  int32_t nHeadOffset = -88;
  uint32_t adwCreationWords[2] = {1, 1};
  uint32_t dwItemValue = 2;
  uint32_t dwCreationWord = 0;
};

// The seven status words a participant record carries.
constexpr size_t kBtlMemberStatusWords[7] = {42, 2, 43, 3, 78, 105, 4};

// Record 89 as it travels: the fields a battle actor is made from.
constexpr size_t kBtlMemberRecordSize = 344;

// Fills the record's fields (name included) into info; the own character's
// status words, when pOwnStatus is given, come first and the record's seven
// status words over them.
void ReadBtlMemberRecord(const uint8_t* pRecord, t_BtlActorCreateInfo& info, const uint8_t* pOwnStatus);
// The record's four displayed-equipment entries (an entry without an item
// is left out) into equip; returns the equipment flag byte.
uint8_t ReadBtlMemberEquip(const uint8_t* pRecord, CDispEquipCl& equip);
