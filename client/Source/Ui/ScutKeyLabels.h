// The key names and key label images the shortcut bars show over their
// slots and command buttons, read from the play keys (key mapper 2).
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>
#include <string>

namespace qvk {
class CNKeyMapper;
}

// The play keys of the game context; null without them.
qvk::CNKeyMapper* ScutPlayKeys();
// The combination's text ("NONE" for no key).
std::u16string ScutComboText(uint16_t key, uint16_t flags);
// The label image of the entry's first combination: 117..126 for F1..F10,
// 127 for F11, 128 for F12 without a modifier; 129 for any other key.
uint32_t ScutKeyImage(const qvk::CNKeyMapper* keys, uint16_t entry);
// The key's text in font 7, white, on a 12-pixel high 0x7F000000 box as
// wide as the text, centred over the target and ending at its top edge.
void DrawScutKeyHint(CGWDrawContext* ctx, const RECT& target, const std::u16string& text);
