// The engine's application object: one per process, owner of the main
// window, runner of the message loop.
#pragma once

#include "Win_CBaseAppWnd.h"
#include "Win_CPreTranslateMsg.h"

namespace qvk {

class CNBaseApp {
 public:
  // A second application while one exists asserts and throws the int -1.
  CNBaseApp();
  CNBaseApp(const CNBaseApp&) = delete;
  CNBaseApp& operator=(const CNBaseApp&) = delete;
  virtual ~CNBaseApp();

  // Stores the instance, creates the pre-translate manager, keeps the current
  // folder and the start time.
  virtual bool InitInstance(HINSTANCE hInstance, int nCmdShow, LPSTR pszCmdLine);
  // Deletes the pre-translate manager and the main window.
  virtual void ExitInstance();
  // The message loop; ends at WM_QUIT, runs ExitInstance and answers the quit code.
  virtual int Run();
  // True to poll the queue (and run OnIdle between messages) instead of waiting.
  virtual bool UsePeekMessage();
  virtual bool IsRenderReady();
  // Runs whenever the loop found no message.
  virtual void OnIdle();

  static CNBaseApp* ms_pInstApp;

  CNBaseAppWnd* m_pMainWnd = nullptr;
  char m_szWndClassName[MAX_PATH] = {};
  char m_szWndTitle[MAX_PATH] = {};
  HINSTANCE m_hInstance = nullptr;
  CNPreTranslateMsgManager* m_pPreTranslateMsgManager = nullptr;
  char m_szCurrentDir[MAX_PATH] = {};
  FILETIME m_ftStart = {};

 private:
  // Hands a taken message on: pre-translate, dialogs, accelerators, dispatch.
  void Dispatch(MSG* pMsg);
};

}  // namespace qvk
