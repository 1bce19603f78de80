// What a device context keeps for text: its font, colours and spacing.
#pragma once

#include "Fonts.h"

#include <functional>

namespace gdi {

struct TextState {
  HGDIOBJ fontHandle = nullptr;
  std::shared_ptr<Font> font;
  COLORREF textColour = 0x000000;
  COLORREF backColour = 0xFFFFFF;
  int backMode = OPAQUE;
  int characterExtra = 0;
  UINT align = TA_LEFT | TA_TOP;
};

// Runs `use` on the context's text state under the text lock; false (and
// ERROR_INVALID_HANDLE) for a null context.
bool WithTextState(HDC dc, const std::function<void(TextState&)>& use);
// Drops what a closed context kept.
void ForgetTextState(HDC dc);

}  // namespace gdi
