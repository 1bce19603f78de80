// The loopback game server's answers to the battle bar and the skill
// information window: the auto-battle switch (174) is answered with the
// own battle actor's new auto state (175), the auto-mode choice (176) with
// the new type (177), and a technique's details asked for (323) with its
// description and effects (324, records 92 to 96).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class BattleBarAnswers {
 public:
  struct t_Effect {
    uint32_t m_dwKind;
    float m_fValue;
    float m_fPercent;
  };
  struct t_Details {
    uint32_t m_dwTech;
    std::u16string m_Note;
    std::vector<t_Effect> m_Effects;
  };

  static bool IsRequest(uint16_t ushType) { return ushType == 174 || ushType == 176 || ushType == 323; }
  // The answer; empty for a short request or an unknown technique.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request) const;

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
  std::vector<t_Details> m_Details = {
      {3001, u"炎の矢を放ち、敵ひとりに火の傷を与える。", {{16, 3.0f, 10.0f}}},
      {3002, u"雷をまとった剣で斬りつける。", {{16, 5.0f, 0.0f}, {22, 0.0f, 5.0f}}},
      {2001, u"やさしい風が仲間を包み、HPを少し戻す。", {{14, 20.0f, 0.0f}}},
  };
};

}  // namespace loopback
