/*
 * Passes circle answers and refreshes on to the circle menu frame and the card window, and asks
 * for the own circle's data again when it is too old. Both windows are looked up through the UI
 * manager on each call, so no pointer is kept here that could outlive its window.
 */
#include "GuildWindowLinks.h"

#include "CGWGuildCardInfoFrame.h"
#include "CGWGuildMenuFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "Social/CGuildManagerCl.h"

#include <win32.h>

namespace {

CGWGuildMenuFrame* MenuFrame() {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_pUIManager == nullptr) return nullptr;
  auto* pMenu = dynamic_cast<CGWGuildMenuFrame*>(pGame->m_pUIManager->GetPlayWindow(kWndGuildMenu));
  return CGWBase::IsCreated(pMenu) ? pMenu : nullptr;
}

CGWGuildCardInfoFrame* CardFrame() {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_pUIManager == nullptr) return nullptr;
  auto* pCard = dynamic_cast<CGWGuildCardInfoFrame*>(pGame->m_pUIManager->GetPlayWindow(kWndGuildCard));
  return CGWBase::IsCreated(pCard) ? pCard : nullptr;
}

}  // namespace

void GuildWindowsAnswered(uint32_t dwId, uint32_t dwResult) {
  if (CGWGuildMenuFrame* pMenu = MenuFrame()) pMenu->OnGuildRes(dwId, dwResult);
  if (CGWGuildCardInfoFrame* pCard = CardFrame()) pCard->OnGuildRes(dwId, dwResult);
}

void GuildMenuAnswered(uint32_t dwId, uint32_t dwResult, bool bHide) {
  CGWGuildMenuFrame* pMenu = MenuFrame();
  if (pMenu == nullptr) return;
  pMenu->OnGuildRes(dwId, dwResult);
  if (bHide) pMenu->ShowWindow(GW_SW_HIDE);
}

void RefreshGuildWindows() {
  if (CGWGuildMenuFrame* pMenu = MenuFrame()) pMenu->Refresh();
  CGWGuildCardInfoFrame* pCard = CardFrame();
  if (pCard != nullptr && pCard->IsWindowVisible(false)) pCard->Refresh();
}

bool IsGuildDataOlder(const CGuildDataCl* pData, uint32_t dwMs) {
  // Unsigned subtraction keeps the age right across the timer's wrap: decoded at 0xFFFFFFF0 and
  // tested at 0x10 gives 32 ms. An age of exactly dwMs does not count as older.
  return pData == nullptr || timeGetTime() - pData->m_dwDecodedAt > dwMs;
}

void RequestOwnCircleIfOlder(uint32_t dwMs) {
  const t_OwnCircle circle = FindOwnCircle();
  CGuildManagerCl* pGuilds = GetGuildManager();
  // Circle id 0 is never asked for. Missing data counts as older, so a circle not yet known gets
  // its first request here.
  if (pGuilds != nullptr && circle.dwId != 0 && !pGuilds->IsDisbanded(circle.dwId) &&
      IsGuildDataOlder(circle.pData, dwMs))
    pGuilds->RequestInfo(circle.dwId);
}
