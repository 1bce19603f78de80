// What the standard controls share to paint themselves in the layer's plain
// style: their dialog's font, labels with access keys, frames and marks.
// Used by the files of src/user only.
#pragma once

#include <win32.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace user {

// Runs the drawing between BeginPaint and EndPaint, with the control's font
// selected and text drawn without a background.
void PaintControl(HWND control, const std::function<void(HDC)>& draw);
// The width of code page 932 text in the context's font.
LONG TextWidth(HDC dc, std::string_view text);
// The distance between lines of the context's font: its character height
// (the cell without the leading inside it), as the dialog units assume.
LONG LineHeight(HDC dc);
// Fills with a colour.
void FillColour(HDC dc, const RECT& rect, COLORREF colour);
// Fills with a system colour (COLOR_*).
void FillSystem(HDC dc, const RECT& rect, int colour);
// Where a label's lines go in their rectangle: left, centred or right, from
// the top or in the middle.
// kLabelNoPrefix keeps every '&' as it is.
enum LabelPlace : UINT {
  kLabelLeft = 0,
  kLabelCentre = 1,
  kLabelRight = 2,
  kLabelMiddle = 4,
  kLabelNoPrefix = 8
};
// Draws a label's lines ('\n' or CR LF apart) with the colour, clipped to the
// rectangle; '&' marks the next character as the access key (underlined),
// "&&" is a '&'.
void DrawLabel(HDC dc, std::string_view label, const RECT& rect, UINT place, COLORREF colour);
// The size the label's lines take.
SIZE LabelSize(HDC dc, std::string_view label, UINT place = kLabelLeft);
// The colour of a control's text, grey when it is disabled.
COLORREF TextColourOf(HWND control);
// A filled triangle pointing down (or up) in the middle of the rectangle.
void DrawArrow(HDC dc, const RECT& rect, bool down, COLORREF colour);
// The rectangle moved in by dx and dy on each side (out for negative values).
RECT Inset(const RECT& rect, LONG dx, LONG dy);
// A filled disc in the rectangle's square, one row of spans at a time.
void FillDisc(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace user
