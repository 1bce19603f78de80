// The window-message router: callbacks a window procedure offers its
// messages to.
#pragma once

#include "Win_TNCallbackList.h"

#include <win32.h>

namespace qvk {

class CNWinMsgRouter;

class CNWinMsgCallback {
 public:
  virtual ~CNWinMsgCallback() = default;
  // Non-zero: the message was handled and *pResult is the window's answer.
  virtual UINT OnWinMsg(CNWinMsgRouter* pRouter, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                        LRESULT* pResult) = 0;
  // A hook the router itself never calls.
  virtual void OnRouterNotify(void* /*pArg*/) {}
};

class CNWinMsgRouter {
 public:
  virtual ~CNWinMsgRouter() = default;
  // The first non-zero answer of the callbacks in order of adding, else 0.
  virtual UINT Route(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Appends a callback; false (and an assertion) for null or a repeat.
  bool AddCallback(CNWinMsgCallback* pCallback) { return m_Callbacks.AddCallback(pCallback); }
  // Removes a callback; null or absent does nothing.
  void RemoveCallback(CNWinMsgCallback* pCallback) { m_Callbacks.RemoveCallback(pCallback); }

 private:
  TNCallbackList<CNWinMsgCallback> m_Callbacks;
};

}  // namespace qvk
