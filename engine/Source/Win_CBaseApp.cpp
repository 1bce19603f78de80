/*
 * Holds the single application object and runs its message loop. Run() hands each fetched message
 * to Dispatch, calls OnIdle when it took none, and after WM_QUIT cleans up through ExitInstance
 * and returns the exit code. Dispatch offers a message to the pre-translate manager first, then to
 * the main window's dialogs and accelerators, before normal dispatching.
 */
#include "Win_CBaseApp.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNBaseApp* CNBaseApp::ms_pInstApp = nullptr;

CNBaseApp::CNBaseApp() {
  NASSERT(ms_pInstApp == 0);
  if (ms_pInstApp != nullptr) throw -1;
  ms_pInstApp = this;
}

CNBaseApp::~CNBaseApp() {
  if (ms_pInstApp == this) ms_pInstApp = nullptr;
}

bool CNBaseApp::InitInstance(HINSTANCE hInstance, int, LPSTR) {
  m_hInstance = hInstance;
  delete m_pPreTranslateMsgManager;
  m_pPreTranslateMsgManager = new CNPreTranslateMsgManager;
  GetCurrentDirectoryA(sizeof(m_szCurrentDir), m_szCurrentDir);
  SYSTEMTIME now;
  GetSystemTime(&now);
  SystemTimeToFileTime(&now, &m_ftStart);
  return true;
}

void CNBaseApp::ExitInstance() {
  delete m_pPreTranslateMsgManager;
  m_pPreTranslateMsgManager = nullptr;
  // The application owns its main window object, so that object must come from new.
  delete m_pMainWnd;
  m_pMainWnd = nullptr;
}

bool CNBaseApp::UsePeekMessage() {
  return false;
}

bool CNBaseApp::IsRenderReady() {
  return false;
}

void CNBaseApp::OnIdle() {}

void CNBaseApp::Dispatch(MSG* pMsg) {
  if (m_pPreTranslateMsgManager != nullptr && m_pPreTranslateMsgManager->PreTranslate(pMsg)) return;
  if (m_pMainWnd == nullptr) {
    TranslateMessage(pMsg);
    DispatchMessageA(pMsg);
    return;
  }
  if (m_pMainWnd->IsDialogMessage(pMsg)) return;
  if (!::IsWindow(m_pMainWnd->m_hWnd)) return;
  if (!TranslateAcceleratorA(m_pMainWnd->m_hWnd, m_pMainWnd->m_hAccel, pMsg)) {
    TranslateMessage(pMsg);
    DispatchMessageA(pMsg);
  }
}

int CNBaseApp::Run() {
  MSG msg{};
  // Only looks, so the loop still fetches this message; a WM_QUIT already waiting skips the loop.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  while (msg.message != WM_QUIT) {
    // GetMessageA waits, while PeekMessageA returns at once and leaves time for OnIdle.
    bool bTaken = UsePeekMessage() ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE
                                   : GetMessageA(&msg, nullptr, 0, 0) > 0;
    if (bTaken) {
      Dispatch(&msg);
    } else {
      OnIdle();
    }
  }
  ExitInstance();
  return static_cast<int>(msg.wParam);
}

}  // namespace qvk
