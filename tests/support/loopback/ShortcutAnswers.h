// The loopback game server's keeper of the own character's shortcut bar:
// it sets a technique dropped onto the bar (87 with the bar's kind), moves
// (94) and clears (96) shortcuts, takes deck techniques onto the bar (99),
// and answers every one of them, a shortcut use (95) and a technique use
// (102) with the UI command answer (103) that carries the changes (records
// 82 set, 81 clear). The bar is kept for as long as the server runs and
// goes out again with every floor connect, so it outlives the client.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace loopback {

class ShortcutAnswers {
 public:
  struct t_Slot {
    uint32_t m_dwKind = 0;  // 1 item, 3 technique, 4 macro, 5 emote
    uint32_t m_adwKey[4] = {};
    uint32_t m_dwValue = 0;  // technique id, macro number or emote index
  };

  static bool IsShortcutRequest(uint16_t ushType);
  // The answer to the request; empty for a short one.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo);
  // The bar as a run of records 70 to 72 (without the run's end).
  std::vector<uint8_t> Records() const;

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
  std::map<uint32_t, t_Slot> m_Slots;  // page << 16 | slot
  // Set by the first change: from then on the floor connect sends this bar
  // in place of the one the own lists bring.
  bool m_bChanged = false;
};

}  // namespace loopback
