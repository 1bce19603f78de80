// What an icon view draws for one slot, filled before the slot is drawn; its
// owner may change it.
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWIconViewDrawInfo {
  int index;
  RECT rect;  // the slot's cell, screen coordinates, scrolled
  uint32_t iconSet;
  uint32_t iconId;
  uint32_t overlayId;
  int count;
  RECT itemRect;
  RECT iconRect;
  char16_t* text;  // tooltip text
  int textMax;
  char16_t* label;
  int labelMax;
  uint32_t backColor;
  uint32_t iconColor;
  uint32_t color2;
  uint32_t labelColor;
  uint32_t countColor;
  uint32_t labelFont;
  uint32_t countFont;
  uint32_t flags;
  uint32_t reserved;
  uint32_t data[2];
};
