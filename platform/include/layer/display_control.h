// Test control of the desktop's display mode as the device contexts report it.
#pragma once

namespace layer::displaycontrol {

// GetDeviceCaps(BITSPIXEL) answers `bits` (the desktop's 32 once given 0).
void OverrideBitsPerPixel(int bits);

}  // namespace layer::displaycontrol
