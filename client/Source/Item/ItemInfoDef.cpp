/*
 * Copies an item definition's raw values into named fields, and gives named access to a few values
 * of an item record. The result owns its maps and its effect list, which keeps the order of the
 * definition's entries.
 */
#include "ItemInfoDef.h"

#include "t_ItemSrcParam.h"

#include <cstring>

namespace {

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0.
float FloatOfBits(uint32_t dwBits) {
  float f = 0.0f;
  std::memcpy(&f, &dwBits, sizeof f);
  return f;
}

}  // namespace

t_ItemInfoDef ReadItemInfoDef(const t_ItemSrcParam& def) {
  t_ItemInfoDef out;
  const t_ItemBase& base = def.m_BaseItem.Base();
  out.dwIconIndex = base.m_dwIconIndex;
  out.name = def.m_BaseItem.DisplayName();
  out.dwType = base.m_dwValueD;
  out.dwEquipSlot = base.m_dwValueE;
  // The stored values are unsigned; the cast brings back the sign, so 65535 reads as -1.
  out.shAttackA = static_cast<int16_t>(def.m_aushValues[0]);
  out.shAttackB = static_cast<int16_t>(def.m_aushValues[1]);
  out.shStatC = static_cast<int16_t>(def.m_aushValues[2]);
  out.shStatE = static_cast<int16_t>(def.m_aushValues[3]);
  out.chStatD = static_cast<int8_t>(def.m_nSignedValue);
  out.description = def.m_Text1;
  out.dwSex = def.m_byValue;
  // emplace keeps the first value when a key comes twice.
  for (const auto& [param, value] : def.m_Params) out.kinds.emplace(param, value);
  for (const auto& [job, level] : def.m_Kinds) out.jobs.emplace(job, level);
  out.nLevel = static_cast<int32_t>(def.m_dwValueK);
  out.dwWeaponKind = def.m_dwValueL;
  out.dwRefineSlots = def.m_dwValueM;
  for (const t_ItemSrcEntry& entry : def.m_Entries)
    out.effects.push_back({entry.m_adwWords[0], FloatOfBits(entry.m_adwWords[1]), FloatOfBits(entry.m_adwWords[2])});
  return out;
}

uint32_t ItemWearClass(const CItemRecordCl& item) { return item.Base().m_dwValueE; }

uint32_t ItemElementLevels(const CItemRecordCl& item) { return item.m_dwValueJ; }

bool GetRefineSlot(const CItemRecordCl& item, uint32_t n, t_ItemEntry* pOut) { return item.GetEntry(n, pOut); }
