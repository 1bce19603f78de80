// The loopback game server's keeper of the own character's macros: a
// macro save (90) is stored and the macros go out with every floor connect
// (records 182 to 186); a macro dropped onto a shortcut bar (91) takes that
// slot of the shortcut keeper's bar. Both are answered with the UI command
// answer (103).
#pragma once

#include "loopback/ShortcutAnswers.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loopback {

class MacroStore {
 public:
  static constexpr uint16_t kSave = 90, kToShortcut = 91;
  struct t_Macro {
    uint32_t m_dwIconGroup = 0;
    uint16_t m_ushIcon = 0;
    uint32_t m_dwValue = 0;
    std::u16string m_Title;
    std::u16string m_aLines[5];
  };

  static bool IsMacroRequest(uint16_t ushType) { return ushType == kSave || ushType == kToShortcut; }
  // The answer; empty for a request shorter than its size (716 and 48 bytes).
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ShortcutAnswers& bar);
  // The macros as a run of records 182 to 186 (without the run's end).
  std::vector<uint8_t> Records() const;

  // Off (the tests' default) leaves requests 90 and 91 to the tests.
  bool m_bAnswer = false;
  std::map<uint32_t, t_Macro> m_Macros;  // by macro number 1 to 100
};

}  // namespace loopback
