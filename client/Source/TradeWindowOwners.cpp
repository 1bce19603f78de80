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

#include <cstring>
#include <string>

namespace {

bool Is(const char* pszOwner, const char* pszName) {
  return std::strcmp(pszOwner, pszName) == 0;
}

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
  if (CGWBase* pInventory = manager.GetPlayWindow(kWndInventory)) pInventory->ShowWindow(GW_SW_NORMAL);
}

void OpenTrade(CGWUIManager& manager) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  const CActorCl* pOwn = GsOwnActor();
  if (pOwnData == nullptr || pOwn == nullptr) return;
  const std::u16string own = pOwn->GetNameString();
  manager.OpenTrade(pOwnData->m_TradeAsk.m_dwAskId, own.c_str(), pOwnData->m_TradeAsk.m_Name.c_str());
}

}  // namespace

bool ForwardToTradeWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return false;
  if (Is(pszOwner, "CGWShopFrame::Setup")) {
    OpenShop(*pManager, pMsg, uSize);
  } else if (Is(pszOwner, "CGWShopFrame::Close")) {
    CGWShopFrame* pShop = pManager->GetShopFrm();
    if (pShop != nullptr && pShop->NpcId() != 0) pShop->Close();
  } else if (Is(pszOwner, "CGWBankFrame::Setup")) {
    OpenBank(*pManager, pMsg, uSize);
  } else if (Is(pszOwner, "CGWBankFrame::Close")) {
    CGWBankFrame* pBank = pManager->GetBankFrm();
    if (pBank != nullptr && pBank->NpcId() != 0) pBank->Close();
  } else if (Is(pszOwner, "CGWUIManager::OpenTrade")) {
    OpenTrade(*pManager);
  } else if (Is(pszOwner, "CGWUIManager::CloseTrade")) {
    pManager->CloseTrade();
  } else if (Is(pszOwner, "CGWTradeFrame::RecvClose")) {
    if (CGWTradeFrame* pTrade = pManager->GetTradeFrm()) pTrade->RecvTradeContents(pMsg, uSize);
  } else {
    return false;
  }
  return true;
}
