// The one-item 64 x 64 icon of the item information window and its element
// panel.
#pragma once

#include <cstdint>

class CGWBase;
class CGWIconViewCtrl;

bool CreateItemInfoIcon(CGWIconViewCtrl& view, CGWBase& parent, int x, int y, uint32_t style,
                        uint32_t exStyle = 0);
