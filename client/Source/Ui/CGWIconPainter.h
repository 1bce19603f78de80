// The pieces of an icon cell shared by icon buttons, icon views and drag
// images: the icon with its overlay, the number box and the label.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>
#include <string>

class CGWIconPainter {
 public:
  // What the number at the lower right corner looks like.
  struct CountLook {
    uint32_t font;
    uint32_t textColor;
    uint32_t backColor;
    bool back;      // draw the box behind the number
    bool showZero;  // a count of 0 is drawn too
  };
  // What the label above or below the icon looks like.
  struct LabelLook {
    uint32_t font;
    uint32_t color;
    bool below;
  };

  // Each channel halved with a half rounded up; the colour's own alpha bits stay set.
  static uint32_t HalfBright(uint32_t argb);
  // The set's icon and then, when overlay > 0, its overlay, stretched over rc; nothing
  // when the icon is 0 or less or the icon manager has no such set.
  static void DrawIcons(CGWDrawContext* ctx, uint32_t set, uint32_t icon, uint32_t overlay, const RECT& rc,
                        uint32_t argb);
  // The decimal count in a box at the icon's lower right corner; never a negative count.
  static void DrawCount(CGWDrawContext* ctx, const RECT& icon, int count, const CountLook& look);
  // The label at the icon's left edge, above or below it, clipped to clip; nothing when empty.
  static void DrawLabel(CGWDrawContext* ctx, const RECT& icon, const RECT& clip, const std::u16string& label,
                        const LabelLook& look);
  // Whether the icon manager holds the set.
  static bool HasIconSet(uint32_t set);
};
