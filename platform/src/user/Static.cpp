// The static control: a label that takes no input.
#include "ControlPaint.h"
#include "Controls.h"

namespace user {
namespace {

void Paint(HWND label) {
  PaintControl(label, [&](HDC dc) {
    RECT rect;
    GetClientRect(label, &rect);
    FillSystem(dc, rect, COLOR_BTNFACE);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE));
    // Both bits together match neither case below and fall back to left alignment.
    const DWORD align = style & (SS_CENTER | SS_RIGHT);
    UINT place = align == SS_CENTER ? kLabelCentre : align == SS_RIGHT ? kLabelRight : kLabelLeft;
    // Without this style an '&' in the text marks an access key.
    if (style & SS_NOPREFIX) place |= kLabelNoPrefix;
    DrawLabel(dc, TextOf(label), rect, place, TextColourOf(label));
  });
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Lets the mouse through to the window beneath the label.
      return HTTRANSPARENT;
    case WM_SETTEXT:
    case WM_ENABLE:
      // This only marks the label for painting; the default handling after the break stores the
      // new text before WM_PAINT draws it.
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_PAINT:
      Paint(window);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace user
