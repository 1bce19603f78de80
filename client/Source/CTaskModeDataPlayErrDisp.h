// The error screen's data (mode 9): what it shows.
#pragma once

#include <cstdint>

class CTaskModeDataPlayErrDisp {
 public:
  static constexpr int32_t kDataId = 7;

  // 1 adds the explanation line.
  uint32_t m_nKind = 0;
  // The game error shown with its text; 0 for none.
  uint32_t m_nErrorCode = 0;
};
