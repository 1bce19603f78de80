/*
 * Turns a fixed table of techniques into a run of records: an opening record, a data and a text
 * record for each technique in table order, and a closing one. It keeps no state, so every call
 * returns the same bytes.
 */
#include "loopback/SampleTechniques.h"

#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <string>

using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

struct t_SampleTech {
  uint32_t m_dwId;
  uint32_t m_dwIconNumber;
  uint32_t m_dwTpCost;
  uint32_t m_dwCoolFrames;
  uint8_t m_byDeckSlots;
  const char16_t* m_pszName;  // two lines split at the line feed
};

constexpr uint32_t kIconGroup = 13;

constexpr t_SampleTech kTechs[] = {
    {kSampleFieldTech, 1, 5, 120, 1, u"いやしの風\n仲間のHPを回復"},
    {kSampleBattleTech1, 2, 8, 180, 1, u"ほのおの矢\n敵ひとりに火の攻撃"},
    {kSampleBattleTech2, 3, 14, 300, 2, u"いなずま斬り\n敵ひとりに雷の攻撃"},
    {10004, 4, 0, 0, 1, u"こうげき\n通常攻撃"},
    {10008, 5, 0, 0, 1, u"ぼうぎょ\n身を守る"},
    {10002, 6, 0, 0, 1, u"にげる\n戦闘から逃げる"},
};

}  // namespace

std::vector<uint8_t> SampleTechniqueRecords() {
  std::vector<uint8_t> out;
  AppendRecord(out, 92, 4);
  for (const t_SampleTech& tech : kTechs) {
    uint8_t* r = AppendRecord(out, 93, 40);
    NPutLE32(r + 4, tech.m_dwId);
    NPutLE32(r + 12, kIconGroup);
    NPutLE32(r + 16, tech.m_dwIconNumber);
    NPutLE32(r + 20, tech.m_dwTpCost);
    NPutLE32(r + 24, tech.m_dwCoolFrames);
    r[36] = tech.m_byDeckSlots;
    const std::u16string name = tech.m_pszName;
    // r is taken anew because the append may move the buffer. A text of 9 units needs 16 + 2 * 10
    // = 36 bytes.
    r = AppendRecord(out, 94, 16 + 2 * (name.size() + 1));
    NPutLE32(r + 4, tech.m_dwId);
    for (size_t i = 0; i < name.size(); ++i) NPutLE16(r + 16 + 2 * i, name[i]);
  }
  // Ends the technique run only; no record with id 0 is added here.
  AppendRecord(out, 96, 4);
  return out;
}

}  // namespace loopback
