// The loopback game server's keeper of the own character's skill deck: a
// technique dropped onto a deck slot (87 with the deck's kind) takes as many
// slots as it is wide, a deck technique goes onto a shortcut bar slot (99,
// into the shortcut keeper's bar), is used (100) or leaves the deck (101);
// each is answered with the UI command answer (103) and its change records
// (83 clear, 84 set, 82 shortcut). The deck and its open slot count go out
// with every floor connect (records 73 to 75).
#pragma once

#include "loopback/ShortcutAnswers.h"

#include <cstdint>
#include <map>
#include <vector>

namespace loopback {

class SkillDeckAnswers {
 public:
  static constexpr uint16_t kTechSet = 87, kToShortcut = 99, kUse = 100, kClear = 101;

  // 99 to 101, and 87 when it drops onto the deck.
  static bool IsDeckRequest(const std::vector<uint8_t>& request);
  // The answer; empty for a request shorter than its size.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ShortcutAnswers& bar);
  // The deck as a run of records 73 to 75 (without the run's end).
  std::vector<uint8_t> Records() const;

  // Off (the tests' default) leaves the deck requests to the shortcut keeper.
  bool m_bAnswer = false;
  uint32_t m_dwOpenSlots = 6;
  std::map<uint32_t, uint32_t> m_Widths;  // technique id -> deck slots it fills; 1 when not listed
  std::map<uint32_t, uint32_t> m_Deck;    // slot -> technique id

 private:
  void Remove(uint32_t dwTech, std::vector<uint8_t>& answer);
  void Place(uint32_t dwTech, uint32_t dwSlot, std::vector<uint8_t>& answer);
};

}  // namespace loopback
