// Font objects: what CreateFont* made, sized on its FreeType face.
#pragma once

#include "FontFaces.h"

#include <win32.h>

#include <memory>

namespace gdi {

struct Font {
  LOGFONTA requested{};  // as the program described it, for GetObjectA
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  int pixelsPerEm = 0;
  int weight = FW_NORMAL;
  bool syntheticBold = false;  // the face has no bold of its own
  bool monochrome = false;
  bool variablePitch = false;
  int ascent = 0;  // pixels above the baseline
  int descent = 0;
  int averageWidth = 0;
  int maximumWidth = 0;
  ~Font();
};

// The live font of a handle, or null.
std::shared_ptr<Font> FindFont(HGDIOBJ object);
// Frees a font's handle; false when it is no live font. The stock font stays.
bool DeleteFont(HGDIOBJ object);
// The font a context has before the program selects one.
HGDIOBJ StockFont();
// Makes the font's size the face's active one; the font lock must be held.
void ActivateSize(const Font& font);

}  // namespace gdi
