// The game's fonts as the UI reaches them: by id through the font manager.
#pragma once

#include <cstdint>

namespace qvk {
class CNFont;
}

// The registered font of that id; null while the game has no font manager or no such font.
qvk::CNFont* GWFontOf(uint32_t fontID);
