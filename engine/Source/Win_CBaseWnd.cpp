/*
 * Ties Win32 windows to C++ objects and turns their messages into virtual calls. CreateEx passes a
 * creation block that names the object; at WM_NCCREATE StaticWndProc stores the object in the
 * window's extra bytes, and later messages find it there and go through WindowProc and Route to a
 * handler. Many default handlers call PassOn, which gives the current message, kept in the object,
 * to DefWindowProcA. RegisterWndClass reserves the extra bytes and so must run before a window of
 * the class is created.
 */
#include "Win_CBaseWnd.h"

#include "Sys_CustomAssert.h"

#include <utility>

namespace qvk {

// Shared by all window objects; RegisterWndClass asserts that both have been set before it is
// called.
HINSTANCE CNBaseWnd::m_hInst = nullptr;
int CNBaseWnd::m_nCmdShow = 0;

namespace {

constexpr int kObjectSlotSize = static_cast<int>(sizeof(CNBaseWnd*));

// The object pointer sits in the last pointer-sized slot of the extra bytes.
int ObjectSlot(HWND hWnd) {
  // With 8 extra bytes and 8-byte pointers the slot is 0; a class without extra bytes gives -8,
  // which ObjectOf treats as no object.
  return static_cast<int>(GetClassLongA(hWnd, GCL_CBWNDEXTRA)) - kObjectSlotSize;
}

CNBaseWnd* ObjectOf(HWND hWnd) {
  int slot = ObjectSlot(hWnd);
  // Windows zeroes the extra bytes, so a window not yet bound gives null.
  return slot < 0 ? nullptr : reinterpret_cast<CNBaseWnd*>(GetWindowLongPtrA(hWnd, slot));
}

const t_NCreateWndData* CreateDataOf(LPARAM lParam) {
  static const t_NCreateWndData s_none{};
  const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  // A missing block is replaced by an empty static one, so callers can run CheckData without a
  // null test.
  if (pCreate == nullptr || pCreate->lpCreateParams == nullptr) return &s_none;
  return static_cast<const t_NCreateWndData*>(pCreate->lpCreateParams);
}

// Stores the object in the window at WM_NCCREATE; false when the creation
// parameter is not a creation block.
bool Bind(HWND hWin, LPARAM lParam, CNBaseWnd** ppWnd) {
  const t_NCreateWndData* pCwd = CreateDataOf(lParam);
  NASSERT(pCwd->CheckData());
  if (!pCwd->CheckData()) return false;
  CNBaseWnd* pWnd = pCwd->m_pWnd;
  SetWindowLongPtrA(hWin, ObjectSlot(hWin), reinterpret_cast<LONG_PTR>(pWnd));
  SetWindowLongPtrA(hWin, GWLP_ID, static_cast<LONG_PTR>(pCwd->m_uId));
  // Set here because handlers already run while CreateWindowExA is working, before CreateEx can
  // store its result.
  pWnd->m_hWnd = hWin;
  reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams = pCwd->m_pParam;
  *ppWnd = pWnd;
  return true;
}

}  // namespace

LRESULT CALLBACK CNBaseWnd::StaticWndProc(HWND hWin, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  NASSERT(::IsWindow(hWin));
  CNBaseWnd* pWnd = ObjectOf(hWin);
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, or after the object was
  // unbound find no object and get default handling.
  if (pWnd == nullptr && (uMsg != WM_NCCREATE || !Bind(hWin, lParam, &pWnd)))
    return DefWindowProcA(hWin, uMsg, wParam, lParam);
  NASSERT(pWnd->m_hWnd != 0);
  // A message sent from inside a handler must not leave its own behind as
  // the current one when the handler goes on to pass its message on.
  UINT uOuterMsg = std::exchange(pWnd->m_uCurMsg, uMsg);
  WPARAM wOuter = std::exchange(pWnd->m_wCurParam, wParam);
  LPARAM lOuter = std::exchange(pWnd->m_lCurParam, lParam);
  LRESULT result = pWnd->WindowProc(uMsg, wParam, lParam);
  // This is the window's last message. The handle is cleared before OnFinalMessage runs, and the
  // early return leaves the object's fields untouched afterwards.
  if (uMsg == WM_NCDESTROY) {
    pWnd->m_hWnd = nullptr;
    pWnd->OnFinalMessage();
    return result;
  }
  // If a WM_SIZE handler moves the window, the nested WM_MOVE ends here and PassOn in the outer
  // handler passes WM_SIZE again.
  pWnd->m_uCurMsg = uOuterMsg;
  pWnd->m_wCurParam = wOuter;
  pWnd->m_lCurParam = lOuter;
  return result;
}

LRESULT CNBaseWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  NASSERT(::IsWindow(m_hWnd));
  return Route(uMsg, wParam, lParam);
}

LRESULT CNBaseWnd::RouteCreate(LPARAM lParam) {
  const t_NCreateWndData* pCwd = CreateDataOf(lParam);
  NASSERT(pCwd->CheckData());
  // The caller's parameter goes into a copy, so the system's own structure stays unchanged.
  CREATESTRUCTA create = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
  if (pCwd->CheckData()) create.lpCreateParams = pCwd->m_pParam;
  return OnCreate(&create);
}

LRESULT CNBaseWnd::RoutePaint() {
  PAINTSTRUCT paint;
  HDC hDC = BeginPaint(m_hWnd, &paint);
  if (hDC != nullptr) {
    // BeginPaint clears the update region; without it Windows would keep sending WM_PAINT, even
    // though OnPaint draws nothing by default.
    OnPaint(hDC);
    EndPaint(m_hWnd, &paint);
  }
  return 1;
}

LRESULT CNBaseWnd::Route(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // These macros keep the sign, as needed for points left of or above the primary monitor: LOWORD
  // would turn -1 into 65535.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (uMsg) {
    case WM_CREATE:
      return RouteCreate(lParam);
    case WM_ENTERSIZEMOVE:
      return OnEnterSizeMove();
    case WM_EXITSIZEMOVE:
      return OnExitSizeMove();
    case WM_COMMAND:
      return OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
      return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_ERASEBKGND:
      return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      return RoutePaint();
    case WM_NOTIFY: {
      LRESULT result = 0;
      // The handler's own result counts only if it returns true.
      return OnNotify(wParam, lParam, &result) ? result : 1;
    }
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_ACTIVATEAPP:
      OnActivateApp(wParam, lParam);
      break;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      break;
    case WM_ENABLE:
      OnEnable(wParam);
      break;
    case WM_SIZE:
      OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_SYSCOMMAND:
      OnSysCommand(wParam, x, y);
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam, lParam);
      break;
    case WM_KEYUP:
      OnKeyUp(wParam, lParam);
      break;
    case WM_PALETTECHANGED:
      OnPaletteChanged(wParam);
      break;
    case WM_QUERYNEWPALETTE:
      OnQueryNewPalette();
      break;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, x, y);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(wParam, x, y);
      break;
    case WM_MBUTTONDOWN:
      OnMButtonDown(wParam, x, y);
      break;
    case WM_MBUTTONUP:
      OnMButtonUp(wParam, x, y);
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(wParam, x, y);
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(wParam, x, y);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, x, y);
      break;
    case WM_MOUSEWHEEL:
      // The wheel distance is signed, so the cast keeps a backward turn negative: 0xFF88 becomes
      // -120.
      OnMouseWheel(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), x, y);
      break;
    case WM_MOVE:
      OnMove(x, y);
      break;
    case WM_TIMER:
      OnTimer(wParam, lParam);
      break;
    case WM_INITMENU:
      OnInitMenu(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<HWND>(wParam), x, y);
      break;
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    case WM_DROPFILES:
      OnDropFiles(wParam);
      break;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(lParam);
      break;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;
    default:
      return DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
  }
  // Reached by the cases that break, whose handlers return nothing.
  return 1;
}

LRESULT CNBaseWnd::PassOn() {
  // Uses the stored message, so a handler that changes its own arguments does not change what is
  // passed on. Once WM_NCDESTROY has cleared the handle, the result is 0.
  return m_hWnd ? DefWindowProcA(m_hWnd, m_uCurMsg, m_wCurParam, m_lCurParam) : 0;
}

LRESULT CNBaseWnd::OnCreate(LPCREATESTRUCTA) {
  // 0 lets the creation go on; -1 would make Windows destroy the window and CreateWindowExA return
  // null.
  return 0;
}
void CNBaseWnd::OnDestroy() {
  PassOn();
}
void CNBaseWnd::OnClose() {
  DestroyWindow();
  // A completed destruction has already cleared m_hWnd through WM_NCDESTROY, so WM_CLOSE is passed
  // on only if the window is still there.
  if (m_hWnd) PassOn();
}
void CNBaseWnd::OnActivateApp(WPARAM, LPARAM) {
  PassOn();
}
void CNBaseWnd::OnActivate(UINT, HWND, BOOL) {
  PassOn();
}
void CNBaseWnd::OnEnable(WPARAM) {
  PassOn();
}
void CNBaseWnd::OnSize(WPARAM, int, int) {
  PassOn();
}
LRESULT CNBaseWnd::OnEnterSizeMove() {
  return PassOn();
}
LRESULT CNBaseWnd::OnExitSizeMove() {
  return PassOn();
}
void CNBaseWnd::OnSysCommand(WPARAM, int, int) {
  PassOn();
}
LRESULT CNBaseWnd::OnCommand(UINT, UINT, HWND) {
  return PassOn();
}
void CNBaseWnd::OnKeyDown(WPARAM, LPARAM) {
  PassOn();
}
void CNBaseWnd::OnKeyUp(WPARAM, LPARAM) {
  PassOn();
}
void CNBaseWnd::OnPaletteChanged(WPARAM) {
  PassOn();
}
void CNBaseWnd::OnQueryNewPalette() {
  PassOn();
}
// Can stay empty because RoutePaint makes the BeginPaint and EndPaint calls around it.
void CNBaseWnd::OnPaint(HDC) {}
LRESULT CNBaseWnd::OnSetCursor(HWND, UINT, UINT) {
  return PassOn();
}
void CNBaseWnd::OnMenuSelect(UINT, UINT, HMENU) {
  PassOn();
}
void CNBaseWnd::OnLButtonDown(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnLButtonUp(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnMButtonDown(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnMButtonUp(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnRButtonDown(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnRButtonUp(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnMouseMove(WPARAM, int, int) {
  PassOn();
}
void CNBaseWnd::OnMouseWheel(UINT, int, int, int) {}
void CNBaseWnd::OnMove(int, int) {
  PassOn();
}
bool CNBaseWnd::OnNotify(WPARAM, LPARAM, LRESULT*) {
  PassOn();
  return false;
}
void CNBaseWnd::OnTimer(WPARAM, LPARAM) {
  PassOn();
}
void CNBaseWnd::OnInitMenu(HMENU) {
  PassOn();
}
void CNBaseWnd::OnInitMenuPopup(HMENU, UINT, BOOL) {
  PassOn();
}
void CNBaseWnd::OnContextMenu(HWND, int, int) {
  PassOn();
}
void CNBaseWnd::OnNcDestroy() {}
void CNBaseWnd::OnDropFiles(WPARAM) {
  PassOn();
}
LRESULT CNBaseWnd::OnEraseBkgnd(HDC) {
  return PassOn();
}
void CNBaseWnd::OnGetMinMaxInfo(LPARAM) {
  PassOn();
}
void CNBaseWnd::OnVScroll(UINT, UINT, HWND) {
  PassOn();
}
void CNBaseWnd::OnHScroll(UINT, UINT, HWND) {
  PassOn();
}
void CNBaseWnd::OnFinalMessage() {}

// A window left behind is unbound before it goes, so that its messages never
// reach a dead object.
CNBaseWnd::~CNBaseWnd() {
  NASSERT(m_hWnd == 0);
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
  // With the slot at 0, StaticWndProc gives the messages of the coming destruction to
  // DefWindowProcA. Virtual calls made from here would no longer reach a derived class.
  SetWindowLongPtrA(m_hWnd, ObjectSlot(m_hWnd), 0);
  ::DestroyWindow(std::exchange(m_hWnd, nullptr));
}

bool CNBaseWnd::RegisterWndClass(WNDCLASSEXA* pWndClass) {
  NASSERT(m_hInst != 0);
  NASSERT(m_nCmdShow != 0);
  WNDCLASSEXA defaults{};
  if (pWndClass == nullptr) {
    defaults.cbSize = sizeof(WNDCLASSEXA);
    defaults.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    defaults.hIcon = LoadIconA(m_hInst, IDI_APPLICATION);
    defaults.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    defaults.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    defaults.lpszClassName = "BaseWnd";
    pWndClass = &defaults;
  }
  // Added to what the caller asked for, so the caller's own bytes come first: 4 requested bytes
  // and an 8-byte pointer make 12, with the object at offset 4. The caller's structure itself is
  // changed, so registering it again would add the slot twice.
  pWndClass->cbWndExtra += kObjectSlotSize;
  pWndClass->hInstance = m_hInst;
  // A class with its own procedure keeps it, and objects are bound only if that procedure calls
  // StaticWndProc.
  if (pWndClass->lpfnWndProc == nullptr) pWndClass->lpfnWndProc = StaticWndProc;
  // An existing class of the same name counts as success and stays as it was registered.
  return RegisterClassExA(pWndClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CNBaseWnd::RegisterClassByName(LPCSTR pszClassName, UINT uStyle, HCURSOR hCursor, HBRUSH hBackground,
                                    LPCSTR pszMenuName, HICON hIcon, HICON hSmallIcon) {
  NASSERT(pszClassName != 0);
  WNDCLASSEXA wndClass{};
  wndClass.cbSize = sizeof(WNDCLASSEXA);
  // For a class already known, the style, cursor, icons and other arguments are ignored.
  if (GetClassInfoExA(m_hInst, pszClassName, &wndClass)) return true;
  wndClass = WNDCLASSEXA{};
  wndClass.cbSize = sizeof(WNDCLASSEXA);
  wndClass.style = uStyle ? uStyle : CS_DBLCLKS;
  wndClass.hIcon = hIcon ? hIcon : LoadIconA(nullptr, IDI_WINLOGO);
  wndClass.hCursor = hCursor ? hCursor : LoadCursorA(nullptr, IDC_ARROW);
  wndClass.hbrBackground = hBackground;
  wndClass.lpszMenuName = pszMenuName;
  wndClass.lpszClassName = pszClassName;
  wndClass.hIconSm = hSmallIcon ? hSmallIcon : wndClass.hIcon;
  return RegisterWndClass(&wndClass);
}

bool CNBaseWnd::Create(LPCSTR pszClassName, LPCSTR pszTitle, DWORD dwStyle, int x, int y, int iWidth,
                       int iHeight, HWND hWndParent, HMENU hMenu, UINT uId, LPVOID pParam) {
  return CreateEx(0, pszClassName, pszTitle, dwStyle, x, y, iWidth, iHeight, hWndParent, hMenu, uId, pParam);
}

bool CNBaseWnd::CreateEx(DWORD dwExStyle, LPCSTR pszClassName, LPCSTR pszTitle, DWORD dwStyle, int x, int y,
                         int iWidth, int iHeight, HWND hWndParent, HMENU hMenu, UINT uId, LPVOID pParam) {
  // clang-format off
  NASSERT(!(( dwStyle & 0x40000000L ) && ( hWndParent == 0 )));
  // clang-format on
  t_NCreateWndData cwd{t_NCreateWndData::kSignature, this, uId, pParam};
  // Windows reads this argument as the id of a child window and as a menu otherwise, so hMenu is
  // ignored for a child.
  HMENU hMenuArg = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(uId)) : hMenu;
  // The block may live on the stack because WM_NCCREATE and WM_CREATE are sent before this call
  // returns.
  m_hWnd = CreateWindowExA(dwExStyle, pszClassName, pszTitle, dwStyle, x, y, iWidth, iHeight, hWndParent,
                           hMenuArg, GetModuleHandleA(nullptr), &cwd);
  NASSERT(m_hWnd != 0);
  return m_hWnd != nullptr;
}

}  // namespace qvk
