// What a window does with a message its procedure passes on.
#include "UserState.h"
#include "imm/ImmHost.h"

#include <imm.h>

namespace {

LRESULT HitTest(HWND window, LPARAM lParam) {
  RECT rect;
  GetWindowRect(window, &rect);
  // Taken as signed values, since screen coordinates can be negative on a desktop with several
  // monitors.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The right and bottom edges lie outside: a window from 0 to 100 contains 99 but not 100.
  bool inside = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
  return inside ? HTCLIENT : HTNOWHERE;
}

// A child lets its parent choose the cursor first; otherwise the class cursor
// shows over the client area.
LRESULT ChooseCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(window);
  // A parent that passes the message on to DefWindowProcA asks its own parent first, so the
  // question climbs to the outermost window before a class cursor is set.
  if (parent != nullptr && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (LOWORD(lParam) != HTCLIENT) return FALSE;
  HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR));
  if (cursor == nullptr) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

LRESULT SystemCommand(HWND window, WPARAM wParam) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF063 still
  // counts as SC_CLOSE (0xF060). WM_CLOSE is sent instead of destroying the window here, so its
  // procedure can refuse.
  if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}

// Each default procedure hands the message one parent up, until a window handles it or there is no
// parent left.
LRESULT ContextMenu(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(window);
  if (parent != nullptr) SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
  return 0;
}

LRESULT RightButtonUp(HWND window, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Mouse messages carry client coordinates, but WM_CONTEXTMENU carries screen coordinates.
  ClientToScreen(window, &point);
  SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(point.x, point.y));
  return 0;
}

LRESULT SystemKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  // Bit 29 is set while Alt is held. F10, or a key pressed while no window has the focus, also
  // arrives as WM_SYSKEYDOWN, where the bit can be clear.
  bool alt = (lParam & (1 << 29)) != 0;
  if (wParam == VK_F4 && alt) SendMessageA(user::RootOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

// The window's procedure hears of a completed move and resize this way.
LRESULT PositionChanged(HWND window, LPARAM lParam) {
  // A procedure that keeps WM_WINDOWPOSCHANGED to itself gets neither WM_MOVE nor WM_SIZE from
  // here.
  const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!(pos->flags & SWP_NOMOVE)) SendMessageA(window, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
  if (!(pos->flags & SWP_NOSIZE)) SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos->cx, pos->cy));
  return 0;
}

// The class background fills the client area; nonzero when it did.
LRESULT Erase(HWND window, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(window, GCLP_HBRBACKGROUND));
  RECT client;
  // Returning 0 tells the caller that the background still has to be drawn.
  if (brush == nullptr || !GetClientRect(window, &client)) return 0;
  return FillRect(dc, &client, brush);
}

LRESULT Paint(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint validates the update region even though nothing is drawn; without it WM_PAINT would
  // keep coming back.
  if (BeginPaint(window, &paint)) EndPaint(window, &paint);
  return 0;
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NCHITTEST:
      return HitTest(window, lParam);
    case WM_SETCURSOR:
      return ChooseCursor(window, wParam, lParam);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(window, wParam);
    case WM_ACTIVATE:
      // A window that becomes active takes the keyboard focus unless its procedure handles
      // WM_ACTIVATE itself, as DefDlgProcA does to restore a control's focus.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
      return 0;
    case WM_ERASEBKGND:
      return Erase(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      return Paint(window);
    case WM_WINDOWPOSCHANGED:
      return PositionChanged(window, lParam);
    case WM_RBUTTONUP:
      return RightButtonUp(window, lParam);
    case WM_CONTEXTMENU:
      return ContextMenu(window, wParam, lParam);
    case WM_SYSKEYDOWN:
      return SystemKeyDown(window, wParam, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return user::DefaultText(window, message, wParam, lParam);
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR:
      imm::DefaultImeMessage(window, message, wParam, lParam);
      return 0;
  }
  return 0;
}
