// The engine's window base: binds a window object to its window at
// WM_NCCREATE and turns window messages into virtual handler calls.
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

class CNBaseWnd;

// The block passed as CreateWindowExA's creation parameter.
struct t_NCreateWndData {
  static constexpr uint32_t kSignature = 0x00445743;  // "CWD\0"

  uint32_t m_uSignature = 0;
  CNBaseWnd* m_pWnd = nullptr;
  UINT m_uId = 0;
  LPVOID m_pParam = nullptr;  // the caller's own creation parameter

  // True when the signature matches and there is a window object.
  bool CheckData() const { return m_uSignature == kSignature && m_pWnd != nullptr; }
};

// Handlers whose result the window procedure returns say so; every other
// handled message answers 1. "Pass on" means DefWindowProcA with the message
// being handled (0 when there is no window).
class CNBaseWnd {
 public:
  CNBaseWnd() = default;
  CNBaseWnd(const CNBaseWnd&) = delete;
  CNBaseWnd& operator=(const CNBaseWnd&) = delete;

  // Routes a message to its handler; unrouted messages go to DefWindowProcA.
  virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // WM_CREATE with the caller's creation parameter; its result (0 goes on).
  virtual LRESULT OnCreate(LPCREATESTRUCTA pCreate);
  virtual void OnDestroy();
  // Destroys the window.
  virtual void OnClose();
  virtual void OnActivateApp(WPARAM wParam, LPARAM lParam);
  virtual void OnActivate(UINT uState, HWND hOther, BOOL bMinimized);
  virtual void OnEnable(WPARAM wParam);
  virtual void OnSize(WPARAM wParam, int iWidth, int iHeight);
  // Its result.
  virtual LRESULT OnEnterSizeMove();
  // Its result.
  virtual LRESULT OnExitSizeMove();
  virtual void OnSysCommand(WPARAM wParam, int x, int y);
  // Its result.
  virtual LRESULT OnCommand(UINT uNotify, UINT uId, HWND hControl);
  virtual void OnKeyDown(WPARAM wParam, LPARAM lParam);
  virtual void OnKeyUp(WPARAM wParam, LPARAM lParam);
  virtual void OnPaletteChanged(WPARAM wParam);
  virtual void OnQueryNewPalette();
  // Between BeginPaint and EndPaint; skipped when BeginPaint gave no context.
  virtual void OnPaint(HDC hDC);
  // Its result.
  virtual LRESULT OnSetCursor(HWND hWnd, UINT uHitTest, UINT uMouseMsg);
  virtual void OnMenuSelect(UINT uItem, UINT uFlags, HMENU hMenu);
  virtual void OnLButtonDown(WPARAM wKeys, int x, int y);
  virtual void OnLButtonUp(WPARAM wKeys, int x, int y);
  virtual void OnMButtonDown(WPARAM wKeys, int x, int y);
  virtual void OnMButtonUp(WPARAM wKeys, int x, int y);
  virtual void OnRButtonDown(WPARAM wKeys, int x, int y);
  virtual void OnRButtonUp(WPARAM wKeys, int x, int y);
  virtual void OnMouseMove(WPARAM wKeys, int x, int y);
  virtual void OnMouseWheel(UINT uKeys, int iDelta, int x, int y);
  virtual void OnMove(int x, int y);
  // True when it handled the message; then *pResult is the answer, else 1.
  virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual void OnTimer(WPARAM wParam, LPARAM lParam);
  virtual void OnInitMenu(HMENU hMenu);
  virtual void OnInitMenuPopup(HMENU hMenu, UINT uPosition, BOOL bWindowMenu);
  virtual void OnContextMenu(HWND hWnd, int x, int y);
  virtual void OnNcDestroy();
  virtual void OnDropFiles(WPARAM hDrop);
  // Its result.
  virtual LRESULT OnEraseBkgnd(HDC hDC);
  virtual void OnGetMinMaxInfo(LPARAM lParam);
  virtual void OnVScroll(UINT uCode, UINT uPosition, HWND hScrollBar);
  virtual void OnHScroll(UINT uCode, UINT uPosition, HWND hScrollBar);
  // After WM_NCDESTROY, once the object is unbound.
  virtual void OnFinalMessage();
  // A window object must not be destroyed while its window exists.
  virtual ~CNBaseWnd();

  // Registers a class: 8 more window bytes for the object, the instance
  // m_hInst, the procedure StaticWndProc unless one is given. Null registers
  // the class "BaseWnd". A class already registered counts as success.
  static bool RegisterWndClass(WNDCLASSEXA* pWndClass);
  // Registers a class by name with defaults for what is not given; true at
  // once when the class exists for m_hInst.
  static bool RegisterClassByName(LPCSTR pszClassName, UINT uStyle, HCURSOR hCursor, HBRUSH hBackground,
                                  LPCSTR pszMenuName, HICON hIcon, HICON hSmallIcon);
  // Creates the window bound to this object; a child passes its id as the menu.
  bool Create(LPCSTR pszClassName, LPCSTR pszTitle, DWORD dwStyle, int x, int y, int iWidth, int iHeight,
              HWND hWndParent, HMENU hMenu, UINT uId, LPVOID pParam);
  bool CreateEx(DWORD dwExStyle, LPCSTR pszClassName, LPCSTR pszTitle, DWORD dwStyle, int x, int y,
                int iWidth, int iHeight, HWND hWndParent, HMENU hMenu, UINT uId, LPVOID pParam);

  BOOL ShowWindow(int iCmdShow) { return ::ShowWindow(m_hWnd, iCmdShow); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  // False when there is no window.
  BOOL DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }
  HMENU GetMenu() { return ::GetMenu(m_hWnd); }
  HMENU GetSystemMenu(BOOL bRevert) { return ::GetSystemMenu(m_hWnd, bRevert); }
  HWND GetHandle() const { return m_hWnd; }

  // The procedure of every engine class.
  static LRESULT CALLBACK StaticWndProc(HWND hWin, UINT uMsg, WPARAM wParam, LPARAM lParam);

  static HINSTANCE m_hInst;
  static int m_nCmdShow;

  HWND m_hWnd = nullptr;

 protected:
  // DefWindowProcA with the message being handled, or 0 without a window.
  LRESULT PassOn();

  UINT m_uCurMsg = 0;
  WPARAM m_wCurParam = 0;
  LPARAM m_lCurParam = 0;

 private:
  // The message routed by WindowProc's table to its handler.
  LRESULT Route(UINT uMsg, WPARAM wParam, LPARAM lParam);
  LRESULT RouteCreate(LPARAM lParam);
  LRESULT RoutePaint();
};

}  // namespace qvk
