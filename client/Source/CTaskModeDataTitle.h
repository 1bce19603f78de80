// The title mode's data: present while the title is the current mode.
#pragma once

#include <cstdint>

class CTaskModeDataTitle {
 public:
  static constexpr int32_t kDataId = 2;
};
