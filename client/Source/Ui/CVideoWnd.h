// The child window of a movie ("VideoChild"): it covers the main window's
// client area while the movie plays and hands its creation, its size and
// the player's notices to its holder. It deletes itself when destroyed.
#pragma once

#include <Win_CBaseWnd.h>

class CVideoWindowMsgCallback;

class CVideoWnd : public qvk::CNBaseWnd {
 public:
  static constexpr UINT kControlId = 20000;
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  explicit CVideoWnd(CVideoWindowMsgCallback* pHolder) : m_pHolder(pHolder) {}
  // Registers "VideoChild" and creates the window over the parent's client
  // area; false when it cannot be made.
  bool Create(HWND hWndParent);
  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage() override { delete this; }

  void DetachHolder() { m_pHolder = nullptr; }

 private:
  CVideoWindowMsgCallback* m_pHolder;
};
