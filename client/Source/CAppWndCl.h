// The client's main window: asks before closing, keeps its minimum size and
// swallows the system commands and keys the client does not use.
#pragma once

#include "Win_CBaseAppWnd.h"

class CAppWndCl : public qvk::CNBaseAppWnd {
 public:
  static constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
  static constexpr DWORD kWindowStyle =
      WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  static constexpr int kClientWidth = 800;
  static constexpr int kClientHeight = 600;

  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // Registers the class named pszName and opens the shown window with the
  // given outer size.
  bool Create(LPCSTR pszName, int iWidth, int iHeight);

 private:
  // WM_CLOSE: 0 when refused, else the engine's answer.
  LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursorMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetMinMaxInfoMsg(LPARAM lParam);
};
