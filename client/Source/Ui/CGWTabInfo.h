// A caller's description of a tab, copied into the tab strip's entry.
#pragma once

#include <cstdint>
#include <string>

struct CGWTabInfo {
  uint32_t reserved[3] = {0, 0, 0};
  std::u16string caption;
  int image = -1;  // not read by the strip
  uint32_t data = 0;
};
