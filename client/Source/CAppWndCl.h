// The client's main window: asks before closing, keeps its minimum size,
// switches between window and full screen, and swallows the system commands
// and keys the client does not use.
#pragma once

#include "Win_CBaseAppWnd.h"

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

  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // Registers the class named pszName and opens the shown window with the
  // given outer size.
  bool Create(LPCSTR pszName, int iWidth, int iHeight);

 private:
  // WM_CLOSE: 0 when refused, else the engine's answer.
  LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursorMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfoMsg(LPARAM lParam);
  // The windowed/full-screen switch of Alt+Return (bToggle) and of the two
  // messages; a failed switch closes the program (1).
  LRESULT SwitchDisplay(bool bStandardSize, bool bWindowed, bool bToggle);
  // The failure's box and logs; the program closes without asking.
  void FailDisplaySwitch(bool bWasWindowed, HRESULT hr, bool bToggle, const t_DisplayModeRequest& request);
};
