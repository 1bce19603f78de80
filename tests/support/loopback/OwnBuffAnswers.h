// The loopback game server's action buffs of the own character: after its
// first walk the own character carries two blessings (message 178 with the
// buff run 97, 98 and 99 for each, 100), so that the status icons show on
// the field and over the battle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class OwnBuffAnswers {
 public:
  struct t_Buff {
    uint32_t m_dwId;
    uint32_t m_dwIconGroup;
    uint32_t m_dwIconNumber;
    uint32_t m_dwFrames;  // duration in 1/60 s
    std::u16string m_Text;
  };

  // The buffs once, on the first walk answered; empty afterwards.
  std::vector<uint8_t> AfterWalk(uint64_t qwOwnId, uint32_t dwFloorId);

  // Off (the tests' default): no buffs are sent.
  bool m_bAnswer = false;
  std::vector<t_Buff> m_Buffs = {
      {701, 8, 0, 60 * 60 * 30, u"癒しの加護\nHPが少しずつ戻る"},
      {702, 16, 0, 60 * 45, u"鉱石の守り\n防御が上がる"},
  };

 private:
  bool m_bSent = false;
};

}  // namespace loopback
