// What the item information window reads of an item definition, named: the
// definition's raw values as this client lays them out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct t_ItemSrcParam;

struct t_ItemInfoEffect {
  uint32_t dwType = 0;
  float fAmount = 0.0f;
  float fPercent = 0.0f;
};

struct t_ItemInfoDef {
  static constexpr uint32_t kTypeEquipment = 4;

  uint32_t dwIconIndex = 0;
  std::u16string name;
  uint32_t dwType = 0;       // the base item's value D
  uint32_t dwEquipSlot = 0;  // the base item's value E (1-16)
  int16_t shAttackA = 0, shAttackB = 0, shStatC = 0, shStatE = 0;
  int8_t chStatD = 0;
  std::u16string description;
  uint32_t dwSex = 0;
  std::map<uint32_t, int32_t> kinds;  // item-kind index -> value
  std::map<int32_t, int32_t> jobs;    // job -> level, ascending jobs
  int32_t nLevel = 0;
  uint32_t dwWeaponKind = 0;
  std::vector<t_ItemInfoEffect> effects;
  uint32_t dwRefineSlots = 0;
};

// The definition's values: the five u16 values are attack A, B and stats
// C, E and (unused); the byte is the required sex; the signed value stat D;
// values K, L and M the required level, weapon kind and refine slot count;
// the parameter pairs the kind map, the kind pairs the job map; each entry
// an effect (type, amount and percentage as the bits of two floats); text 1
// the description.
t_ItemInfoDef ReadItemInfoDef(const t_ItemSrcParam& def);

class CItemRecordCl;
struct t_ItemEntry;

// What the item information window reads of an item record, named: the
// slot it is worn in (1 to 4 and 15 can be damaged) is value E; the eight
// packed element levels value J; refine slot n (from 1: effect id, level,
// name) its entry n.
uint32_t ItemWearClass(const CItemRecordCl& item);
uint32_t ItemElementLevels(const CItemRecordCl& item);
bool GetRefineSlot(const CItemRecordCl& item, uint32_t n, t_ItemEntry* pOut);
