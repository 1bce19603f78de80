// The twenty key maps the UI system reads from its key mapper: mouse buttons
// (with double clicks), modifiers, editing and arrow keys; ends at id -1.
#pragma once

#include <Dx8_CNKeyMapper.h>
#include <dinput.h>

inline const qvk::NKeyMapDef* UiKeyMaps() {
  static const qvk::NKeyMapDef kUiKeys[] = {
      {0, qvk::NDIKEX_MSBTNL, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
      {1, qvk::NDIKEX_MSBTNL + 1, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
      {2, qvk::NDIKEX_MSBTNL + 2, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
      {3, qvk::NDIKEX_CTRL, qvk::NKEYMOD_ANY, 0, nullptr},
      {4, qvk::NDIKEX_SHIFT, qvk::NKEYMOD_ANY, 0, nullptr},
      {5, qvk::NDIKEX_ALT, qvk::NKEYMOD_ANY, 0, nullptr},
      {6, DIK_RETURN, qvk::NKEYMOD_ANY, 0, nullptr},
      {7, DIK_ESCAPE, qvk::NKEYMOD_ANY, 0, nullptr},
      {8, 0x0F, qvk::NKEYMOD_ANY, 0, nullptr},   // Tab
      {9, 0xD3, qvk::NKEYMOD_ANY, 0, nullptr},   // Delete
      {10, 0x0E, qvk::NKEYMOD_ANY, 0, nullptr},  // Backspace
      {11, DIK_UP, qvk::NKEYMOD_ANY, 0, nullptr},
      {12, DIK_DOWN, qvk::NKEYMOD_ANY, 0, nullptr},
      {13, DIK_LEFT, qvk::NKEYMOD_ANY, 0, nullptr},
      {14, DIK_RIGHT, qvk::NKEYMOD_ANY, 0, nullptr},
      {15, 0xC7, qvk::NKEYMOD_ANY, 0, nullptr},  // Home
      {16, 0xCF, qvk::NKEYMOD_ANY, 0, nullptr},  // End
      {17, 0xC9, qvk::NKEYMOD_ANY, 0, nullptr},  // Page Up
      {18, 0xD1, qvk::NKEYMOD_ANY, 0, nullptr},  // Page Down
      {19, 0xD2, qvk::NKEYMOD_ANY, 0, nullptr},  // Insert
      {-1, 0, 0, 0, nullptr},
  };
  return kUiKeys;
}
