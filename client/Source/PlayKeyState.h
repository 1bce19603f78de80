// A key map's state bytes as the play input reads them: pressed in this
// step, or held down.
#pragma once

#include <Dx8_CNKeyMapper.h>

#include <cstdint>

inline bool KeyMapOn(const qvk::CNKeyMapper& keys, uint16_t wKey, int nIndex) {
  const uint8_t* pState = keys.GetKeyMapState(wKey);
  return pState != nullptr && pState[nIndex] != 0;
}
inline bool KeyPressed(const qvk::CNKeyMapper& keys, uint16_t wKey) {
  return KeyMapOn(keys, wKey, qvk::NKMS_PRESSED);
}
inline bool KeyHeld(const qvk::CNKeyMapper& keys, uint16_t wKey) {
  return KeyMapOn(keys, wKey, qvk::NKMS_DOWN);
}
