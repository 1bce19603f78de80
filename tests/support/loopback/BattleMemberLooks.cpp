/*
 * Collects the own fighter's appearance from the item answers and writes it into battle records.
 * OwnBattleLook gathers the values, PutBattleLook lays them out at fixed offsets, and
 * AppendStrikeName separately adds the technique's name to a state message.
 */
#include "loopback/BattleMemberLooks.h"

#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <string>

namespace loopback {

namespace {

constexpr size_t kKindAt = 128, kEquipAt = 216, kEntrySize = 32, kEntries = 4;
constexpr char16_t kStrikeName[] = u"はやぶさ斬り";
constexpr size_t kLineAt = 32;

}  // namespace

t_BattleLook OwnBattleLook(const ItemAnswers& items) {
  t_BattleLook look;
  look.adwKind[0] = 1;  // kind
  look.adwKind[1] = 1;  // sex
  look.adwKind[5] = 1;  // job
  for (const ItemAnswers::t_Item& item : items.m_Items) {
    // An item that is not worn, or has no look part, gives no entry and so uses up none of the
    // four places.
    if (item.m_dwWornAt == 0 || item.m_dwLookPart == 0) continue;
    const ItemAnswers::t_Shown shown = ItemAnswers::ShownAs(item);
    look.equip.push_back({shown.dwPart, item.m_adwKey[0], item.m_adwKey[1], item.m_adwKey[2], item.m_adwKey[3],
                          shown.dwLayer, item.m_dwLookPart, 0});
  }
  return look;
}

// The record must reach byte 344 for four entries (216 + 4 * 32). Further entries and words past
// the eighth are ignored, and unused places are left as they were. Word 5 of the second entry
// lands at 216 + 32 + 20 = 268.
void PutBattleLook(uint8_t* r, const t_BattleLook& look) {
  for (size_t i = 0; i < 6; ++i) qvk::NPutLE32(r + kKindAt + 4 * i, look.adwKind[i]);
  for (size_t n = 0; n < look.equip.size() && n < kEntries; ++n)
    for (size_t w = 0; w < look.equip[n].size() && w < kEntrySize / 4; ++w)
      qvk::NPutLE32(r + kEquipAt + kEntrySize * n + 4 * w, look.equip[n][w]);
}

void AppendStrikeName(std::vector<uint8_t>& state, uint64_t qwOwnId) {
  const size_t uChars = std::char_traits<char16_t>::length(kStrikeName);
  // The name has six units, so with one more for the terminator the record takes 32 + 2 * 7 = 46
  // bytes.
  uint8_t* r = AppendRecord(state, 128, kLineAt + 2 * (uChars + 1));
  qvk::NPutLE64(r + 4, qwOwnId);
  for (size_t i = 0; i < uChars; ++i) qvk::NPutLE16(r + kLineAt + 2 * i, kStrikeName[i]);
}

}  // namespace loopback
