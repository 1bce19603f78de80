// Text measured in a UI window's font.
#pragma once

#include <cstdint>
#include <string>

// The width in pixels of the first max characters of text in the font of that id;
// 0 while the game has no font manager or the font is not registered.
int GWTextWidth(uint32_t fontID, const std::u16string& text, int max);
