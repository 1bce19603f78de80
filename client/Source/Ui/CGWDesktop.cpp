/*
 * Turns what reaches the root window into calls on the game's other objects. OnCommand receives
 * menu choices and box answers as command codes, gives the menu ids to the UI manager and passes
 * the box ids to OnBoxAnswer, which forwards the answer to the carry request, the title request,
 * the invitation list, the server or the main window. What neither recognises goes on to the base
 * class. The targets are looked up at the moment of use and tested for null, so an answer whose
 * target is gone is dropped.
 */
#include "CGWDesktop.h"

#include "CAnimCursorManager.h"
#include "CCarryRequestCl.h"
#include "CCharaTitleReqCl.h"
#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CInvitationList.h"
#include "CNetRequest.h"
#include "CZorvAppCl.h"

#include <Win_CBaseAppWnd.h>

namespace {

// Answers of the two-button boxes: the first button (1) is yes.
constexpr uintptr_t kFirstButton = 1;
// The quit box reports yes as 3, so its result must not be compared with kFirstButton.
constexpr uintptr_t kBoxYes = 3;

CGWUIManager* Manager() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pUIManager : nullptr;
}

// Message 334: the button chosen in the server's box and the box's value.
void SendDesktopAnswer(uint32_t dwButton, uint32_t dwValue) {
  t_NetSender sender;
  if (!sender.Started()) return;
  uint8_t buffer[24];
  CNetRequest request(buffer, 334, sizeof buffer);
  // The three values at offsets 12, 16 and 20 fill the buffer exactly to its 24 bytes; a further
  // field needs a larger buffer.
  request.U32(12, dwButton).U32(16, dwValue).U32(20, 0);
  sender.SendPlain(request);
}

// The quit box's yes: the main window closes without asking again.
void CloseMainWindow() {
  // Cleared before the post, because WM_CLOSE is handled later from the message queue and has to
  // find the flag already down.
  if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bConfirmClose = 0;
  qvk::CNBaseAppWnd* pWnd = g_pGameInterface != nullptr ? g_pGameInterface->m_pMainWnd : nullptr;
  if (pWnd != nullptr) PostMessageA(pWnd->m_hWnd, WM_CLOSE, 0, 0);
}

}  // namespace

int CGWDesktop::OnSetCursor(int /*hit*/) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pAnimCursor != nullptr)
    pContext->m_pAnimCursor->SetCursor(static_cast<uint32_t>(pContext->m_nCursorId));
  return GW_RESULT_HANDLED;
}

int CGWDesktop::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGWUIManager* pManager = Manager();
  if (code == GWPMN_CHOSEN && pManager != nullptr) {
    if (a >= CGWUIManager::kActorMenuCancel && a <= CGWUIManager::kActorMenuLast) {
      pManager->ExecActorMenuCommand(static_cast<uint32_t>(a));
      return GW_RESULT_HANDLED;
    }
    if (a >= CGWUIManager::kPickFirst && a < CGWUIManager::kPickEnd) {
      pManager->OnActorPickCommand(static_cast<uint32_t>(a));
      return GW_RESULT_HANDLED;
    }
  }
  // A coarse range test: ids lying between the known boxes pass too, come back from OnBoxAnswer as
  // unhandled and still reach the base class.
  if (code == GWN_MSGBOX_ANSWER && a >= kWndCarryBox && a <= kWndInvitationBox) {
    const int result = OnBoxAnswer(static_cast<uint32_t>(a), static_cast<uint32_t>(b), sender);
    if (result != GW_RESULT_UNHANDLED) return result;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWDesktop::OnBoxAnswer(uint32_t dwBox, uint32_t dwResult, CGWBase* pBox) {
  CGameContextCl* pContext = GetGameContext();
  // Anything but the first button counts as no: result 1 gives 1, while 0, 2 or 3 give 2.
  const uint16_t ushYesNo = dwResult == kFirstButton ? 1 : 2;
  switch (dwBox) {
    case kWndCarryBox:
      if (pContext != nullptr && pContext->m_pCarryRequest != nullptr)
        pContext->m_pCarryRequest->SendAnswer(ushYesNo);
      return GW_RESULT_HANDLED;
    case kWndQuitBox:
      if (dwResult == kBoxYes) CloseMainWindow();
      return GW_RESULT_HANDLED;
    case kWndServerBox:
      SendDesktopAnswer(dwResult, pBox != nullptr ? pBox->GetID() : 0);
      return GW_RESULT_HANDLED;
    case kWndTitleGiftBox:
      if (pContext != nullptr && pContext->m_pTitleRequest != nullptr)
        pContext->m_pTitleRequest->SendGiftAnswer(ushYesNo);
      return GW_RESULT_HANDLED;
    case kWndInvitationBox: {
      const auto* pMsgBox = dynamic_cast<const CGWModelessMsgBox*>(pBox);
      // The box carries its invitation's key in m_qwUserTag; a sender of another type makes the
      // cast null and nothing is answered. Yes is passed as 0 here, no as -1.
      if (pContext != nullptr && pContext->m_pInvitations != nullptr && pMsgBox != nullptr)
        pContext->m_pInvitations->Answer(static_cast<uint32_t>(pMsgBox->m_qwUserTag),
                                         dwResult == kFirstButton ? 0 : -1);
      return GW_RESULT_HANDLED;
    }
    default:
      return GW_RESULT_UNHANDLED;
  }
}
