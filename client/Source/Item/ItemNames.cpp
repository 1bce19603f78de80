#include "ItemNames.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"

namespace {

const char16_t* Message(uint32_t dwNumber) {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  return pData != nullptr ? pData->GetMessage(dwNumber) : nullptr;
}

std::u16string MessageOr(uint32_t dwNumber, const char16_t* pszMissing) {
  const char16_t* pszText = Message(dwNumber);
  return pszText != nullptr ? pszText : pszMissing;
}

constexpr uint32_t kSlotMessages[16] = {1326, 1323, 1322, 1324, 1321, 1327, 1325, 1328,
                                        1320, 1329, 1332, 1333, 1330, 1331, 1334, 1336};

uint32_t ItemKindMessage(uint32_t dwKind) {
  if (dwKind <= 15) return 3000 + dwKind;
  if (dwKind == 16) return 3040;
  if (dwKind <= 37) return 3016 + (dwKind - 17);
  if (dwKind == 47) return 3037;
  if (dwKind == 48) return 3038;
  return 3039;
}

}  // namespace

std::u16string GetEquipSlotName(int32_t nSlot) {
  return MessageOr(nSlot >= 1 && nSlot <= 16 ? kSlotMessages[nSlot - 1] : 1335, u"");
}

std::u16string GetItemKindName(uint32_t dwKind) { return MessageOr(ItemKindMessage(dwKind), u""); }

std::u16string GetWeaponKindName(int32_t nKind) {
  return MessageOr(nKind >= 1 && nKind <= 19 ? 3040 + static_cast<uint32_t>(nKind) : 1307, u"???");
}

uint32_t GetAttackLabelMessage(int32_t nJob) {
  if (nJob == 3 || nJob == 4) return 1967;
  return nJob == 5 ? 1965 : 1958;
}
