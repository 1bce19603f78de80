// What an icon button draws, filled before every drawing, tooltip and drag
// start; its owner may change it.
#pragma once

#include <win32.h>

#include <cstdint>

struct CGWIconBtnDrawInfo {
  RECT rect;  // the client rectangle, screen coordinates
  uint32_t iconSet;
  uint32_t iconId;
  uint32_t overlayId;
  int count;
  RECT iconRect;
  char16_t* caption;  // the window text
  int captionMax;
  char16_t* label;
  int labelMax;
  uint32_t iconColor;
  uint32_t color2;
  uint32_t labelColor;
  uint32_t countColor;
  uint32_t labelFont;
  uint32_t countFont;
  uint32_t flags;
  uint32_t reserved;
  uint32_t user[2];
};
