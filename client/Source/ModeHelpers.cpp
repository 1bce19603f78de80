#include "ModeHelpers.h"

#include <algorithm>

uint32_t ScaleColorAlpha(uint32_t dwColor, float fFactor) {
  const float alpha = std::clamp(static_cast<float>(dwColor >> 24) * fFactor, 0.0f, 255.0f);
  return (dwColor & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
}
