/*
 * Builds an application's main window and keeps its cursor, accelerator table, dialog list and
 * single-instance mutex. Create claims the mutex if only one instance may run, registers the class
 * and creates the window, then attaches menu, cursor and accelerators before showing it. OnDestroy
 * drops these window resources and ends the message loop.
 */
#include "Win_CBaseAppWnd.h"

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

bool IsSystemCursorId(ULONG_PTR id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646) || (id >= 32648 && id <= 32651);
}

bool FitsIn16Bits(LPCSTR id) {
  return reinterpret_cast<ULONG_PTR>(id) <= 0xFFFF;
}

}  // namespace

CNBaseAppWnd::~CNBaseAppWnd() {
  if (m_hMutex != nullptr) CloseHandle(m_hMutex);
}

void CNBaseAppWnd::OnDestroy() {
  // Posts WM_QUIT, which ends CNBaseApp::Run() with exit code 0.
  PostQuitMessage(0);
  m_hCursor = nullptr;
  m_hAccel = nullptr;
  m_Dialogs.clear();
}

bool CNBaseAppWnd::ClaimSingleInstance(LPCSTR pszName) {
  // If the mutex can be opened, another holder has the name: the probing handle is closed and the
  // claim refused.
  HANDLE hOther = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, pszName);
  if (hOther != nullptr) {
    CloseHandle(hOther);
    return false;
  }
  m_hMutex = CreateMutexA(nullptr, TRUE, pszName);
  return m_hMutex != nullptr;
}

bool CNBaseAppWnd::Create(UINT uClassStyle, LPCSTR pszName, LPCSTR pszCursorId, LPCSTR pszAccelerator,
                          DWORD dwStyle, int iWidth, int iHeight, LPCSTR pszIcon, LPCSTR pszSmallIcon,
                          LPCSTR pszMenu, HBRUSH hBackground, bool bAllowSeveral, bool bShow) {
  // Comes before any window work, so a refused instance leaves no class registered. The window's
  // name also names the mutex.
  if (!bAllowSeveral && !ClaimSingleInstance(pszName)) return false;
  NASSERT(m_hInst != 0);
  WNDCLASSEXA wndClass{};
  wndClass.cbSize = sizeof(WNDCLASSEXA);
  wndClass.style = uClassStyle;
  wndClass.hInstance = m_hInst;
  wndClass.hIcon = LoadIconA(m_hInst, pszIcon);
  if (pszCursorId != nullptr)
    wndClass.hCursor = LoadCursorA(FitsIn16Bits(pszCursorId) ? nullptr : m_hInst, pszCursorId);
  wndClass.hbrBackground = hBackground;
  wndClass.lpszClassName = pszName;
  wndClass.hIconSm = LoadIconA(m_hInst, pszSmallIcon);
  bool res = RegisterWndClass(&wndClass);
  NASSERT(res);
  if (!res) return false;
  res = CreateEx(0, pszName, pszName, dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, iWidth, iHeight, nullptr,
                 nullptr, 0, nullptr);
  NASSERT(res);
  if (!res) return false;
  if (pszMenu != nullptr) ::SetMenu(m_hWnd, LoadMenuA(m_hInst, pszMenu));
  if (pszCursorId != nullptr) {
    bool system = IS_INTRESOURCE(pszCursorId) && IsSystemCursorId(reinterpret_cast<ULONG_PTR>(pszCursorId));
    HCURSOR hCursor = LoadCursorA(system ? nullptr : m_hInst, pszCursorId);
    if (hCursor != nullptr) SetCursor(hCursor);
  }
  if (pszAccelerator != nullptr) m_hAccel = LoadAcceleratorsA(m_hInst, pszAccelerator);
  if (bShow) {
    ShowWindow(m_nCmdShow);
    UpdateWindow();
  }
  return true;
}

HCURSOR CNBaseAppWnd::SetCursor(HCURSOR hCursor) {
  HCURSOR hPrevious = m_hCursor;
  m_hCursor = hCursor;
  ::SetCursor(hCursor);
  return hPrevious;
}

bool CNBaseAppWnd::IsDialogMessage(MSG* pMsg) {
  // The first dialog to take the message ends the search, and true tells CNBaseApp::Dispatch to do
  // nothing more with it.
  for (HWND hDialog : m_Dialogs) {
    if (IsDialogMessageA(hDialog, pMsg)) return true;
  }
  return false;
}

}  // namespace qvk
