// The client's application object: start-up, the engine's message loop and
// the clean-up.
#pragma once

#include "Sys_CNLoadLibrary.h"
#include "Sys_CNTimePeriod.h"
#include "Sys_ExLogFile.h"
#include "Sys_NDisplayInfo.h"
#include "UIFonts.h"
#include "Win_CBaseApp.h"

#include <string>
#include <vector>

class CZorvAppCl : public qvk::CNBaseApp {
 public:
  // Reads the system's version and holds a 1 ms timer period for the run.
  CZorvAppCl();
  // Opens the folders, the log and the main window with an 800x600 client
  // area, then creates and starts the game; false after a box when that fails.
  bool InitInstance(HINSTANCE hInstance, int nCmdShow, LPSTR pszCmdLine) override;
  // Ends the game and its services, then the log; tolerates a start-up that
  // stopped half-way.
  void ExitInstance() override;
  // True once the game object is initialised: the loop polls from then on.
  bool UsePeekMessage() override;
  // The graphics may draw (its pause count is 0); false without graphics.
  bool IsRenderReady() override;
  // Runs one frame of the initialised game.
  void OnIdle() override;
  // Reports a start-up failure in a box (texts in UTF-16) and on standard
  // error with the path concerned (null: none); answers false.
  static bool FailStartup(const std::u16string& text, const char16_t* pszCaption,
                          UINT uType = MB_ICONEXCLAMATION, const char* pszPath = nullptr);
  // The standard-error half of FailStartup; answers the line printed after
  // the program's name (UTF-8), the path made absolute.
  static std::string PrintStartupFailure(const std::u16string& text, const char* pszPath = nullptr);

  char m_szClassName[MAX_PATH] = {};  // class name and caption (string 505)
  BYTE m_bClosing = 0;                // set when the main window accepts WM_CLOSE
  BYTE m_bConfirmClose = 1;           // ask before closing the main window
  // The multimedia timer's resolution while the application lives.
  qvk::CNTimePeriod m_TimerPeriod;
  qvk::CNLogFile m_Log;
  qvk::CNLoadLibrary m_RichEditLib;
  qvk::t_NDisplayInfo m_Display;
  RECT m_rcDesktop = {};
  // Set by the start-up mode when everything is loaded.
  BYTE m_bStartupDone = 0;
  // The first click after the start-up acquires the input devices again.
  BYTE m_bReacquireInput = 1;
  // Return went down (not a repeat) in the main window; the input task
  // moves it into m_bEnterPressed once a step.
  BYTE m_bEnterLatch = 0;
  BYTE m_bEnterPressed = 0;
  OSVERSIONINFOA m_OsVersion = {};
  // Systems of the 9x family always draw in dialog-box mode.
  BYTE m_bWin9x = 0;
  int32_t m_nBuild = 1;
  // The multimedia clock when the application object was made.
  uint32_t m_dwStartTick = 0;
  // The graphics capability check: below 0 with its warnings.
  int32_t m_iCapsResult = 0;
  std::vector<std::string> m_CapsWarnings;
  // The program's private fonts, removed when the application object goes.
  t_FontResourceList m_FontRefs;

 private:
  // DirectX 9.0b or later.
  bool CheckDirectXVersion();
  bool CheckDesktopDepth();
  bool CreateMainWindow(int nCmdShow);
  bool StartGame();
};

// The application object, or null.
CZorvAppCl* GetZorvApp();
