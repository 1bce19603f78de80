// The game's fonts as the UI reaches them: by id through the font manager.
#pragma once

#include <cstdint>
#include <string>

namespace qvk {
class CNFont;
}

// The registered font of that id; null while the game has no font manager or no such font.
qvk::CNFont* GWFontOf(uint32_t fontID);

// The width in pixels of the first max characters of text in the font of that id; 0 without the font.
int GWTextWidth(uint32_t fontID, const std::u16string& text, int max);
