#include "GuildWindowLinks.h"

#include "CGWGuildMenuFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"

namespace {

CGWGuildMenuFrame* MenuFrame() {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_pUIManager == nullptr) return nullptr;
  auto* pMenu = dynamic_cast<CGWGuildMenuFrame*>(pGame->m_pUIManager->GetPlayWindow(kWndGuildMenu));
  return CGWBase::IsCreated(pMenu) ? pMenu : nullptr;
}

}  // namespace

void GuildWindowsAnswered(uint32_t dwId, uint32_t dwResult) {
  if (CGWGuildMenuFrame* pMenu = MenuFrame()) pMenu->OnGuildRes(dwId, dwResult);
}

void GuildMenuAnswered(uint32_t dwId, uint32_t dwResult, bool bHide) {
  CGWGuildMenuFrame* pMenu = MenuFrame();
  if (pMenu == nullptr) return;
  pMenu->OnGuildRes(dwId, dwResult);
  if (bHide) pMenu->ShowWindow(GW_SW_HIDE);
}

void RefreshGuildWindows() {
  if (CGWGuildMenuFrame* pMenu = MenuFrame()) pMenu->Refresh();
}
