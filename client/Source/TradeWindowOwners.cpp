/*
 * Hands each game-server message about shops, banks and trades to the window it concerns, chosen
 * by an if-chain on the message kind. Set-up messages fill a window before it is shown. Kinds
 * outside the chain are ignored, and so are messages whose window or own-character data is
 * missing.
 */
#include "TradeWindowOwners.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "GsRecvCommon.h"
#include "Ui/CGWBankFrame.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWShopFrame.h"
#include "Ui/CGWTradeFrame.h"
#include "Ui/CGWUIManager.h"

#include <string>

namespace {

void OpenShop(CGWUIManager& manager, const uint8_t* pMsg, size_t uSize) {
  CGWShopFrame* pShop = manager.GetShopFrm();
  if (pShop == nullptr) return;
  // A refused message shows the shop as it was.
  pShop->RecvShopOpen(pMsg, uSize);
  pShop->Show(0);
}

void OpenBank(CGWUIManager& manager, const uint8_t* pMsg, size_t uSize) {
  CGWBankFrame* pBank = manager.GetBankFrm();
  if (pBank == nullptr) return;
  pBank->RecvBankOpen(pMsg, uSize);
  pBank->Open();
  // The bank opens whether or not the manager has an inventory window to show with it.
  if (CGWBase* pInventory = manager.GetPlayWindow(kWndInventory)) pInventory->ShowWindow(GW_SW_NORMAL);
}

void OpenTrade(CGWUIManager& manager) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  const CActorCl* pOwn = GsOwnActor();
  if (pOwnData == nullptr || pOwn == nullptr) return;
  // The local copy keeps the pointer from own.c_str() valid for the whole OpenTrade call.
  const std::u16string own = pOwn->GetNameString();
  manager.OpenTrade(pOwnData->m_TradeAsk.m_dwAskId, own.c_str(), pOwnData->m_TradeAsk.m_Name.c_str());
}

}  // namespace

void ForwardToTradeWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return;
  if (eMsg == ENetOwnerMsg::ShopSetup) {
    OpenShop(*pManager, pMsg, uSize);
  } else if (eMsg == ENetOwnerMsg::ShopClose) {
    CGWShopFrame* pShop = pManager->GetShopFrm();
    // A frame whose NpcId() is 0 is left as it is; the bank branch below makes the same test.
    if (pShop != nullptr && pShop->NpcId() != 0) pShop->Close();
  } else if (eMsg == ENetOwnerMsg::BankSetup) {
    OpenBank(*pManager, pMsg, uSize);
  } else if (eMsg == ENetOwnerMsg::BankClose) {
    CGWBankFrame* pBank = pManager->GetBankFrm();
    if (pBank != nullptr && pBank->NpcId() != 0) pBank->Close();
  } else if (eMsg == ENetOwnerMsg::TradeOpen) {
    OpenTrade(*pManager);
  } else if (eMsg == ENetOwnerMsg::TradeClose) {
    pManager->CloseTrade();
  } else if (eMsg == ENetOwnerMsg::TradeContents) {
    if (CGWTradeFrame* pTrade = pManager->GetTradeFrm()) pTrade->RecvTradeContents(pMsg, uSize);
  }
}
