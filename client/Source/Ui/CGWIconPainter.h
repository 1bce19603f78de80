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

  // What an icon cell shows besides its box, with the ex-style bits the icon controls share.
  struct Cell {
    uint32_t iconSet, iconId, overlayId;
    int count;
    RECT iconRect;
    RECT clip;  // of the label
    const char16_t* label;
    uint32_t iconColor, labelColor, countColor, labelFont, countFont;
    bool halfBright;
  };
  static constexpr uint32_t kExZeroCount = 0x40000;    // a count of 0 is drawn
  static constexpr uint32_t kExLabel = 0x80000;        // the label is drawn
  static constexpr uint32_t kHalfBright = 0x4;         // record flag: the icon at half brightness
  static constexpr uint32_t kExLabelBelow = 0x100000;  // the label goes below the icon

  // The icon with its overlay, the number in its box and the label.
  static void DrawCell(CGWDrawContext* ctx, const Cell& cell, uint32_t countBack, bool countBackOn,
                       uint32_t exStyle);
  // The same from an icon control's draw record; flag 0x4 of the record halves the brightness.
  template <class Record>
  static void DrawRecord(CGWDrawContext* ctx, const Record& r, uint32_t countBack, bool countBackOn,
                         uint32_t exStyle) {
    const Cell cell{r.iconSet,
                    r.iconId,
                    r.overlayId,
                    r.count,
                    r.iconRect,
                    r.rect,
                    r.label,
                    r.iconColor,
                    r.labelColor,
                    r.countColor,
                    r.labelFont,
                    r.countFont,
                    (r.flags & kHalfBright) != 0};
    DrawCell(ctx, cell, countBack, countBackOn, exStyle);
  }
  // Each channel halved with a half rounded up; the colour's own alpha bits stay set.
  static uint32_t HalfBright(uint32_t argb);
  // The set's icon and then, when overlay > 0, its overlay, stretched over rc; nothing
  // when the icon is 0 or less or the icon manager has no such set.
  static void DrawIcons(CGWDrawContext* ctx, uint32_t set, uint32_t icon, uint32_t overlay, const RECT& rc,
                        uint32_t argb);
  // Whether the icon manager holds the set.
  static bool HasIconSet(uint32_t set);

 private:
  // The decimal count in a box at the icon's lower right corner; never a negative count.
  static void DrawCount(CGWDrawContext* ctx, const RECT& icon, int count, const CountLook& look);
  // The label at the icon's left edge, above or below it, clipped to clip; nothing when empty.
  static void DrawLabel(CGWDrawContext* ctx, const RECT& icon, const RECT& clip, const std::u16string& label,
                        const LabelLook& look);
};
