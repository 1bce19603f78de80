/*
 * Decodes a battle member record into creation data and, separately, into display equipment. Both
 * functions read fixed offsets without a length, so the caller has to supply a complete record.
 */
#include "Battle/t_BtlActorCreateInfo.h"

#include "CheckedName.h"

#include <Net_LeBytes.h>

#include <bit>
#include <cstring>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr size_t kStatusAt = 152;
constexpr size_t kEquipFlagAt = 212;
constexpr size_t kEquipAt = 216;
constexpr size_t kEquipEntries = 4;
constexpr size_t kEquipEntrySize = 32;

}  // namespace

void ReadBtlMemberRecord(const uint8_t* r, t_BtlActorCreateInfo& info, const uint8_t* pOwnStatus) {
  info.qwUid = NGetLE64(r + 4);
  info.dwPartyId = NGetLE32(r + 12);
  info.dwPartyWord = NGetLE32(r + 16);
  info.anPos[0] = static_cast<int32_t>(NGetLE32(r + 44));
  info.anPos[1] = static_cast<int32_t>(NGetLE32(r + 48));
  info.dwDir = NGetLE32(r + 52);
  info.fSpeed = std::bit_cast<float>(NGetLE32(r + 56));
  char16_t szName[32] = {};
  ReadCheckedName(r + 60, szName, 32);
  info.Name = szName;
  for (size_t i = 0; i < 6; ++i) info.adwKindRecord[i] = NGetLE32(r + 128 + 4 * i);
  // The own status goes in first as a base, and the record's seven words then overwrite their
  // places. In the reverse order the record's values would be lost. Without pOwnStatus the
  // remaining bytes keep what info already held.
  if (pOwnStatus != nullptr) std::memcpy(info.abyStatus, pOwnStatus, sizeof info.abyStatus);
  for (size_t i = 0; i < 7; ++i)
    std::memcpy(info.abyStatus + 4 * kBtlMemberStatusWords[i], r + kStatusAt + 4 * i, 4);
  info.dwKind = NGetLE32(r + 180);
  info.nWidth = static_cast<int32_t>(NGetLE32(r + 184));
  info.nHeight = static_cast<int32_t>(NGetLE32(r + 188));
  info.bPassable = r[192] != 0;
  info.bActionFlag = r[193] != 0;
  info.bInactive = r[194] != 0;
  info.byGroup = r[195];
  info.adwCreationWords[0] = NGetLE16(r + 198);
  info.adwCreationWords[1] = NGetLE16(r + 200);
  info.dwItemValue = NGetLE16(r + 202);
  info.dwResourceId = NGetLE32(r + 204);
  info.dwCreationWord = NGetLE32(r + 208);
}

// Rebuilds the equipment from four 32-byte entries starting at 216, so the last one ends at 344.
// The return value is a separate byte of the record, not a sign of success.
uint8_t ReadBtlMemberEquip(const uint8_t* r, CDispEquipCl& equip) {
  equip.Clear();
  for (size_t i = 0; i < kEquipEntries; ++i) {
    const uint8_t* e = r + kEquipAt + kEquipEntrySize * i;
    t_DispEquipPart part;
    for (size_t w = 0; w < 4; ++w) part.m_Key.m_adwWords[w] = NGetLE32(e + 4 + 4 * w);
    // An entry without a key sets no part; its place stays as Clear left it.
    if (part.m_Key.IsZero()) continue;
    part.m_dwLookA = NGetLE32(e + 20);
    part.m_dwLookB = NGetLE32(e + 24);
    part.m_dwLookC = NGetLE32(e + 28);
    // The entry's first word names the slot, so the order of entries does not matter unless two
    // share a slot.
    equip.SetPart(NGetLE32(e), part);
  }
  return r[kEquipFlagAt];
}
