// What the tasks of the start-up mode share while it runs.
#pragma once

#include <cstdint>

class CTaskModeDataStartup {
 public:
  static constexpr int32_t kDataId = 1;

  // The start-up task's state.
  uint32_t m_nStep = 0;
};
