/*
 * Offers a window message to the registered callbacks, passing them this router and pResult.
 */
#include "Win_CWinMsgRouter.h"

namespace qvk {

UINT CNWinMsgRouter::Route(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return m_Callbacks.Walk([&](CNWinMsgCallback* pCallback) {
    return pCallback->OnWinMsg(this, hWnd, uMsg, wParam, lParam, pResult);
  });
}

}  // namespace qvk
