// The static control: a label that takes no input.
#include "Controls.h"

namespace user {

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_SETTEXT:
      InvalidateRect(window, nullptr, TRUE);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace user
