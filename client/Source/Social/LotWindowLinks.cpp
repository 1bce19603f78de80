/*
 * Forwards changes in the party's lotteries to the lottery frame. Each call finds the frame anew
 * through the UI manager, so callers need not know whether it exists and no pointer to it is kept
 * between calls.
 */
#include "LotWindowLinks.h"

#include "CGWLotItemFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"

namespace {

CGWLotItemFrame* LotFrame() {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_pUIManager == nullptr) return nullptr;
  auto* pFrame = dynamic_cast<CGWLotItemFrame*>(pGame->m_pUIManager->GetPlayWindow(kWndLotItem));
  // A window object that is there but not yet created is treated like a missing one.
  return CGWBase::IsCreated(pFrame) ? pFrame : nullptr;
}

}  // namespace

void LotWindowAdd(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon, uint64_t qwMember,
                  int32_t nValue) {
  if (CGWLotItemFrame* pFrame = LotFrame()) pFrame->AddLot(dwNumber, itemName, dwIcon, qwMember, nValue);
}

void LotWindowRemove(uint32_t dwNumber) {
  if (CGWLotItemFrame* pFrame = LotFrame()) pFrame->RemoveLot(dwNumber);
}

void LotWindowParticipant(uint32_t dwNumber, uint64_t qwMember, int32_t nValue) {
  if (CGWLotItemFrame* pFrame = LotFrame()) pFrame->ShowParticipants(dwNumber, qwMember, nValue);
}

void LotWindowReset() {
  if (CGWLotItemFrame* pFrame = LotFrame()) pFrame->SetLotItem();
}

void LotNotice(bool bShow) {
  CGameContextCl* pGame = GsGame();
  // Goes to the UI manager itself and not through LotFrame, so the notice can change while the
  // lottery frame does not exist.
  if (pGame != nullptr && pGame->m_pUIManager != nullptr) pGame->m_pUIManager->ToggleInfoIcon(bShow);
}

void LotWindowRefresh() {
  if (CGWLotItemFrame* pFrame = LotFrame()) pFrame->Refresh();
}
