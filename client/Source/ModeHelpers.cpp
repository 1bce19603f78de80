#include "ModeHelpers.h"

#include <cmath>

uint32_t ScaleColorAlpha(uint32_t dwColor, float fFactor) {
  // fmax drops a factor that is not a number (data may hold one): alpha 0.
  const float alpha = std::fmin(std::fmax(static_cast<float>(dwColor >> 24) * fFactor, 0.0f), 255.0f);
  return (dwColor & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
}
