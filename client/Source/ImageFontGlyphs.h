// Where the glyphs of the image fonts lie on their textures.
#pragma once

#include <ZivA_CNStdFont.h>

// The glyph table of image font 11, 12, 13, 17, 19 or 25 to 33, ended by an
// entry of code 0; null for other ids.
const qvk::t_PropFontChar* GetImageFontGlyphs(int32_t nFontId);
