// The mode data of the battle scene (mode 10): one byte, held by the game
// context's data map while the mode is current.
#pragma once

#include <cstdint>

class CTaskModeDataBattleMain {
 public:
  static constexpr int32_t kDataId = 9;
  uint8_t m_byValue = 0;
};
