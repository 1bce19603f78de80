// The client's application object: start-up, the engine's message loop and
// the clean-up.
#pragma once

#include "Win_CBaseApp.h"

class CZorvAppCl : public qvk::CNBaseApp {
 public:
  // Binds the program's resources, opens the main window with an 800x600
  // client area; false after a box when that fails.
  bool InitInstance(HINSTANCE hInstance, int nCmdShow, LPSTR pszCmdLine) override;

  char m_szClassName[MAX_PATH] = {};  // class name and caption (string 505)
  BYTE m_bClosing = 0;                // set when the main window accepts WM_CLOSE
  BYTE m_bConfirmClose = 1;           // ask before closing the main window
};

// The application object, or null.
CZorvAppCl* GetZorvApp();
