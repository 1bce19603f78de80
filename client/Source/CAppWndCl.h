// The client's main window: asks before closing, keeps its minimum size,
// switches between window and full screen, and swallows the system commands
// and keys the client does not use.
#pragma once

#include "Win_CBaseAppWnd.h"

class CUsbDeviceChangeMsgRouter;
struct t_DisplayModeRequest;

class CAppWndCl : public qvk::CNBaseAppWnd {
 public:
  static constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
  static constexpr DWORD kWindowStyle =
      WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  static constexpr int kClientWidth = 800;
  static constexpr int kClientHeight = 600;
  // wParam 1: to a window, 0: to full screen; at the standard size or at the
  // options' size.
  static constexpr UINT WM_SWITCH_DISPLAY_STANDARD = WM_USER + 1;
  static constexpr UINT WM_SWITCH_DISPLAY_OPTIONS = WM_USER + 2;

  // Debug-menu commands that reach the window through the accelerators.
  static constexpr UINT IDM_FPS_DISPLAY = 40514;
  static constexpr UINT IDM_NET_DISPLAY = 40524;

  ~CAppWndCl() override;
  // The engine services see every message first; then the window's own
  // handling, then the engine's.
  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Makes the device-change router (a failure leaves the window without it).
  LRESULT OnCreate(LPCREATESTRUCTA pCreate) override;
  // Ends and deletes the router.
  void OnDestroy() override;

  // Registers the class named pszName and opens the shown window with the
  // given outer size.
  bool Create(LPCSTR pszName, int iWidth, int iHeight);

 private:
  // The message router, the graphics, the input, the input method and the
  // device-change router in turn; true when one handled the message.
  bool PreRoute(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  LRESULT OnCommandMsg(WPARAM wParam, LPARAM lParam);
  // The first click after the start-up acquires the input devices afresh.
  void ReacquireInputOnce();
  // WM_CLOSE: 0 when refused, else the engine's answer.
  LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursorMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfoMsg(LPARAM lParam);
  // The windowed/full-screen switch of Alt+Return (bToggle) and of the two
  // messages; a failed switch closes the program (1).
  LRESULT SwitchDisplay(bool bStandardSize, bool bWindowed, bool bToggle);
  // The failure's box and logs; the program closes without asking.
  void FailDisplaySwitch(bool bWasWindowed, HRESULT hr, bool bToggle, const t_DisplayModeRequest& request);

  CUsbDeviceChangeMsgRouter* m_pDeviceChangeRouter = nullptr;
};
