// The engine's main window: a window with a class of its own, a cursor, an
// accelerator table and the modeless dialogs that the message loop serves.
#pragma once

#include "Win_CBaseWnd.h"

#include <vector>

namespace qvk {

class CNBaseAppWnd : public CNBaseWnd {
 public:
  ~CNBaseAppWnd() override;

  // Posts the quit message and forgets the cursor, accelerators and dialogs.
  void OnDestroy() override;

  // Registers the class named pszName and creates the window (see the source
  // for the order). A cursor id that does not fit in 16 bits is a resource name
  // of the program; smaller ids name system cursors.
  bool Create(UINT uClassStyle, LPCSTR pszName, LPCSTR pszCursorId, LPCSTR pszAccelerator, DWORD dwStyle,
              int iWidth, int iHeight, LPCSTR pszIcon, LPCSTR pszSmallIcon, LPCSTR pszMenu,
              HBRUSH hBackground, bool bAllowSeveral, bool bShow);
  // Stores the cursor and makes it current; the cursor stored before.
  HCURSOR SetCursor(HCURSOR hCursor);
  // Offers the message to each listed dialog in order; true at the first that takes it.
  bool IsDialogMessage(MSG* pMsg);
  // The modeless dialogs offered every message.
  void AddDialog(HWND hDialog) { m_Dialogs.push_back(hDialog); }
  void RemoveDialog(HWND hDialog) { std::erase(m_Dialogs, hDialog); }

  HCURSOR m_hCursor = nullptr;
  HACCEL m_hAccel = nullptr;
  std::vector<HWND> m_Dialogs;
  HANDLE m_hMutex = nullptr;

 private:
  bool ClaimSingleInstance(LPCSTR pszName);
};

}  // namespace qvk
