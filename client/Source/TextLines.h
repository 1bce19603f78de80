// Sizing a box around a message before it is drawn: a wide text cut into its
// lines, and the size it takes when every line is wrapped at a width with one
// of the engine's fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces the list with the text's lines: LF and CR LF end a line (a CR
// alone is an ordinary character), empty lines count, a text ending in a line
// break has no empty last line. The text ends at the length or at its first
// NUL; a negative length means NUL-terminated.
void SplitTextLines(std::vector<std::u16string>& lines, const char16_t* pszText, int32_t nLength);
// The widest wrapped row and the total height in pixels with the font
// registered under the id (the style is handed to its measuring); every row
// takes at least one character. Both 0 without that font or for an empty text.
void MeasureWrappedText(const char16_t* pszText, int32_t nLength, int32_t nFontId, int32_t nStyle,
                        int32_t nWrapWidth, int32_t* pWidth, int32_t* pHeight);
