// One item of an icon view: its icons, number, texts, colours, state flags and
// the two owner values by which owners find it again.
#pragma once

#include <cstdint>
#include <string>

// Item flags.
constexpr uint32_t GWIVF_SELECTED = 0x1;
constexpr uint32_t GWIVF_DRAGGED = 0x2;
constexpr uint32_t GWIVF_HALFBRIGHT = 0x4;
constexpr uint32_t GWIVF_NODRAG = 0x8;

struct CGWIconViewItem {
  uint32_t iconSet = 0;
  uint32_t iconId = 0;     // 0 or less: no icon
  uint32_t overlayId = 0;  // 0 or less: none
  int count = 0;
  std::u16string text;   // tooltip
  std::u16string label;  // written by owners
  uint32_t backColor = 0;
  uint32_t iconColor = 0xFFFFFFFF;
  uint32_t color2 = 0xFFFFFFFF;  // carried in the draw record only
  uint32_t labelColor = 0xFFFFFFFF;
  uint32_t countColor = 0xFFFFFFFF;
  uint32_t flags = 0;
  uint32_t data[2] = {0, 0};
};
