#include "ItemNames.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"

namespace {

using TableText = std::u16string& (CStaticGameDataCl::*)(std::u16string&, int) const;

// A text of the static data's tables; the table's own text for a missing
// message, empty without static data.
std::u16string FromTable(TableText table, int nValue) {
  std::u16string out;
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (pData != nullptr) (pData->*table)(out, nValue);
  return out;
}

}  // namespace

std::u16string GetEquipSlotName(int32_t nSlot) { return FromTable(&CStaticGameDataCl::GetTextTableB, nSlot); }

std::u16string GetItemKindName(uint32_t dwKind) {
  return FromTable(&CStaticGameDataCl::GetTextTableC, static_cast<int>(dwKind));
}

std::u16string GetWeaponKindName(int32_t nKind) { return FromTable(&CStaticGameDataCl::GetTextTableA, nKind); }

uint32_t GetAttackLabelMessage(int32_t nJob) {
  if (nJob == 3 || nJob == 4) return 1967;
  return nJob == 5 ? 1965 : 1958;
}
