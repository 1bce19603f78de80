// Message 376 from the game server: the description of one refine slot
// effect at one level, asked for by the item information window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct t_RefineSlotInfo {
  uint32_t dwEffectId = 0;
  uint32_t dwLevel = 0;
  std::u16string text;  // up to its terminator or the message's end
};

// False for a message shorter than its 28 fixed bytes.
bool DecodeRefineSlotInfo(const uint8_t* pMsg, size_t uSize, t_RefineSlotInfo* pOut);
