// One tab of the tab strip: its id, its description and its size, fixed when added.
#pragma once

#include "CGWTabInfo.h"

#include <win32.h>

struct CGWTabEntry {
  int id;
  CGWTabInfo info;
  RECT rect;  // {0, 0, width, height}
};
