// The mode data of the field (mode 8): one byte, held by the game context's
// data map while the mode is current.
#pragma once

#include <cstdint>

class CTaskModeDataPlayMain {
 public:
  static constexpr int32_t kDataId = 6;
  uint8_t m_byValue = 0;
};
