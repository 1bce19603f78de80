// One entry of a window class's table of skin part names; a table ends with
// the id kEnd.
#pragma once

#include <cstdint>

struct CGWSkinPartName {
  static constexpr int32_t kEnd = 0x7FFFFFFF;

  char m_szName[64];
  int32_t m_nID;
};
